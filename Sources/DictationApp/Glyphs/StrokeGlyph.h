#pragma once

#include "Glyphs/Glyph24.h"

#include <QPen>
#include <QPointF>
#include <QSizeF>

class QColor;
class QPainter;

namespace zorvi::app {

// A line glyph stroked in a square frame: `size` is the frame's side in
// device-independent pixels, `stroke` the line width in design units (so the
// line grows with the glyph). Never mirrored in a right-to-left layout.
struct StrokeGlyph {
    Glyph24::Kind kind {Glyph24::Kind::check};
    qreal size {24};
    qreal stroke {2};

    QSizeF frameSize() const { return {size, size}; }
    // Round caps and joins, miter limit 10, width stroke × size / 24.
    QPen pen(const QColor& colour) const;
    // Strokes the glyph in the frame whose top-left corner is `topLeft`, in the
    // caller's foreground colour.
    void paint(QPainter& painter, const QPointF& topLeft, const QColor& colour) const;
};

} // namespace zorvi::app
