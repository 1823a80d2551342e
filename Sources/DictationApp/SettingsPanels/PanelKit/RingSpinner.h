#pragma once

#include "Kit/Theme/ColourRole.h"

#include <QTimer>
#include <QWidget>

namespace zorvi::app {

// A ring with a turning arc: the track in one colour, a quarter arc in
// another. It turns only while visible and animated; a still spinner shows
// the arc at the top.
class RingSpinner final : public QWidget {
    Q_OBJECT

public:
    RingSpinner(
        double diameter, double line, ColourRole track, ColourRole arc, bool animated, QWidget* parent = nullptr);

    bool turning() const { return m_tick.isActive(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double m_diameter;
    double m_line;
    ColourRole m_track;
    ColourRole m_arc;
    bool m_animated;
    int m_angle {0};
    QTimer m_tick;
};

} // namespace zorvi::app
