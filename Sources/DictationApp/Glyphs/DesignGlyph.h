#pragma once

#include <QPainterPath>
#include <QRectF>
#include <string>

class QColor;
class QPainter;

namespace zorvi::app {

// A small symbol given as path data on a 24-unit grid ("M6 6l12 12M18 6 6
// 18"), drawn at the size of the frame it is given. Glyphs are never mirrored
// in a right-to-left layout: the path is the same in both directions.
class DesignGlyph {
public:
    explicit DesignGlyph(std::string d);

    const std::string& d() const { return m_d; }

    // The path scaled by the smaller side of `rect` over 24, with the grid's
    // origin at the rectangle's top-left corner (not centred).
    QPainterPath path(const QRectF& rect) const;

    // Strokes the glyph in `frame` with round caps and joins (miter limit 10),
    // `lineWidth` in the frame's own units, as every indicator symbol is drawn.
    void stroke(QPainter& painter, const QRectF& frame, qreal lineWidth, const QColor& colour) const;

    // The path of `d` in grid units, read on first use and kept for the life
    // of the process.
    static QPainterPath parse(const std::string& d);

private:
    std::string m_d;
};

} // namespace zorvi::app
