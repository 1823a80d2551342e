#pragma once

class QWidget;

namespace zorvi::app {

// A widget drawn faded, through an opacity effect that is installed only
// while it fades something. At full opacity the effect draws its widget
// straight through, and when the window is drawn at a scale (a snapshot at
// twice the size) that path puts the widget at its offset times the scale,
// on another part of the window or outside it; so a widget shown in full
// carries no effect at all.
class WidgetOpacity {
public:
    // Draws `widget` at `opacity` (0 hides it but keeps its place and focus).
    static void set(QWidget& widget, double opacity);
    // The opacity it is drawn at: 1 without an effect.
    static double of(const QWidget& widget);
};

} // namespace zorvi::app
