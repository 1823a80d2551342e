#pragma once

#include "Support/Clock.h"

#include <QTimer>
#include <QWidget>

namespace zorvi::app {

// A quarter arc turning once every 0.8 s over a faint ring, 11 × 11. Every
// spinner on screen shows the same phase (it follows the clock); it redraws
// about 60 times a second, only while visible.
class Spinner final : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(Now now, QWidget* parent = nullptr);

    // The arc's rotation in degrees at a moment.
    static double angle(TimePoint at);
    bool ticking() const { return m_tick.isActive(); }
    QSize sizeHint() const override { return {11, 11}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Now m_now;
    QTimer m_tick;
};

} // namespace zorvi::app
