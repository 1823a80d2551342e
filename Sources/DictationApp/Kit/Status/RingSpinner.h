#pragma once

#include "Kit/Theme/ColourRole.h"
#include "Support/Clock.h"

#include <QTimer>
#include <QWidget>

namespace zorvi::app {

// The application's small activity indicator: a thin ring with a quarter arc
// that turns once every 0.9 s. The arc's angle follows the clock, so every
// spinner on screen turns in step and a still one (animate false) always
// stands over the ring's top quarter. It repaints only while visible and
// animating. Always drawn left to right, whatever the window's direction.
class RingSpinner final : public QWidget {
    Q_OBJECT

public:
    struct Look {
        double size {16};
        double line {2};
        ColourRole track;
        ColourRole arc;
        bool operator==(const Look&) const = default;
    };

    static constexpr double turnSeconds = 0.9;

    RingSpinner(Look look, bool animate, Now now = systemNow(), QWidget* parent = nullptr);

    // The arc's rotation in degrees, clockwise from its start at three
    // o'clock: −135 at the start of a turn, so that it covers the top quarter.
    static double angle(TimePoint at, bool animate);
    // The circle that both strokes follow: inset by half the line, so that
    // the strokes stay inside the square.
    static QRectF ring(double size, double line);

    const Look& look() const { return m_look; }
    bool animating() const { return m_animate; }
    void setAnimate(bool animate);
    bool ticking() const { return m_tick.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followVisibility();

    Look m_look;
    bool m_animate;
    Now m_now;
    QTimer m_tick;
};

} // namespace zorvi::app
