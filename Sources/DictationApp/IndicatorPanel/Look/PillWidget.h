#pragma once

#include "Glyphs/PillOutline.h"

#include <QWidget>

class QPainter;

namespace zorvi::app {

// A view that stands on the pill surface in a `PillOutline`. Its surface
// (the hairline reaches half a line beyond the view) and its shadow are
// painted by the indicator's root view under every pill at once; the view
// itself paints only what lies on the surface.
class PillWidget : public QWidget {
    Q_OBJECT

public:
    explicit PillWidget(PillOutline outline, QWidget* parent = nullptr);

    const PillOutline& outline() const { return m_outline; }
    // The width of the hairline: 2 in the dark appearance and 1 in the light one.
    void setHairline(qreal dark, qreal light);
    bool isDark() const;

    // Paints the shadow and then the surface of the pill at `rect` (the view's
    // rectangle in the painter's coordinates).
    void paintSurface(QPainter& painter, const QRectF& rect) const;

private:
    PillOutline m_outline;
    qreal m_darkLine {2};
    qreal m_lightLine {1};
};

} // namespace zorvi::app
