#pragma once

#include <QWidget>

namespace zorvi::app {

// How far through its steps a flow is: a row of rounded dashes 4 high, from
// the leading side, the first `filled` in the accent colour and the rest in
// the control colour. The dashes share the row's width unless given one.
class ProgressDashes final : public QWidget {
    Q_OBJECT

public:
    ProgressDashes(int filled, int total, double gap, QWidget* parent = nullptr);

    // Every dash this wide, the row as wide as they are.
    void setDashWidth(double width);
    int filled() const { return m_filled; }
    int total() const { return m_total; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int m_filled;
    int m_total;
    double m_gap;
    double m_dashWidth {0};
};

} // namespace zorvi::app
