#pragma once

#include "Glyphs/GlyphSegment.h"
#include "Support/Point.h"

#include <vector>

namespace zorvi {

// An outline in design units (y down) built from moves, lines, cubic curves
// and the arcs the glyphs need, which become cubic curves here so that every
// renderer draws the same figure. An operation whose result would not be a
// finite point adds nothing and returns false; the path stays as it was.
class GlyphPath {
public:
    bool moveTo(Point to);
    bool lineTo(Point to);
    bool curveTo(Point control1, Point control2, Point to);
    // A circular arc of `radius` from the current point to `to`, with the
    // large-arc and sweep choices of path data (a sweep runs clockwise on a
    // y-down screen). A radius too small for the chord grows to half the chord;
    // a radius that is not positive, or an end equal to the current point, gives
    // a straight line.
    bool arcTo(double radius, bool largeArc, bool sweep, Point to);
    // A straight line towards `corner` that turns along an arc of `radius`
    // tangent to both the line to `corner` and the line from `corner` to `next`.
    // When the points make no corner (a repeated or collinear point) or the
    // radius is not positive, a straight line to `corner`.
    bool tangentArcTo(Point corner, Point next, double radius);
    void close();
    // A closed rectangle and the closed ellipse inscribed in one, each as a
    // figure of its own.
    bool addRect(double x, double y, double width, double height);
    bool addEllipse(double x, double y, double width, double height);

    Point currentPoint() const { return m_current; }
    const std::vector<GlyphSegment>& segments() const { return m_segments; }
    bool isEmpty() const { return m_segments.empty(); }

    bool operator==(const GlyphPath&) const = default;

private:
    // Appends `pieces` (drawing pieces that end at `end`), opening a figure at
    // the current point first when none is open, unless a coordinate is not finite.
    bool append(std::vector<GlyphSegment> pieces, Point end);
    // Cubic curves along the circle around `centre` from angle `start` through
    // `sweep` radians, in quarter turns at most, ending exactly at `end`.
    bool appendArc(Point centre, double radius, double start, double sweep, Point end);

    std::vector<GlyphSegment> m_segments {};
    Point m_current {};
    Point m_figureStart {};
    bool m_figureOpen {false};
};

} // namespace zorvi
