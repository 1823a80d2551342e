#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace zorvi::app {

// Two spellings of one word side by side, always the preferred one at the
// right: the chosen one on the soft accent, a click on either chooses it.
class PairPicker final : public QWidget {
    Q_OBJECT

public:
    enum class Side { none, preferred, variant };

    PairPicker(QString preferred, QString variant, Side selected, QWidget* parent = nullptr);

    Side selected() const { return m_selected; }
    // The half under a point: the preferred one is the right half.
    Side sideAt(QPointF point) const;

Q_SIGNALS:
    void picked(Side side);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_preferred;
    QString m_variant;
    Side m_selected;
};

} // namespace zorvi::app
