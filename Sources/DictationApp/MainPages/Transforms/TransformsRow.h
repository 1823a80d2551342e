#pragma once

#include <QWidget>

class QHBoxLayout;

namespace zorvi::app {

// One row inside a transforms group: its children side by side, 12 apart,
// padded 14 at the ends and 10 above and below, at least 46 high, with a
// divider along its bottom edge unless it is the group's last row.
class TransformsRow final : public QWidget {
    Q_OBJECT

public:
    TransformsRow(bool last, Qt::Alignment alignment, QWidget* parent = nullptr);

    // Adds a child; a stretch of 1 takes the width left over.
    void add(QWidget* child, int stretch = 0, int topSpace = 0);
    bool isLast() const { return m_last; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_last;
    Qt::Alignment m_alignment;
    QHBoxLayout* m_row;
};

} // namespace zorvi::app
