#pragma once

#include <QString>
#include <QWidget>

namespace zorvi::app {

// One line of the fixes card, 34 pt tall: the count, then what was fixed, at
// the leading edge; every line but the last has a divider along its bottom.
class FixLine final : public QWidget {
    Q_OBJECT

public:
    static constexpr int lineHeight = 34;
    static constexpr double spacing = 10;

    FixLine(QString count, QString label, bool last, QWidget* parent = nullptr);

    bool isLast() const { return m_last; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_count;
    QString m_label;
    bool m_last;
};

} // namespace zorvi::app
