/*
 * Builds an outline as a list of segments, turning arcs, rounded corners and ellipses into cubic
 * curves. Lines and curves go through append, which checks the coordinates before it changes
 * anything and opens a figure when none is open. Arcs reach it by way of appendArc, which cuts
 * them into quarter turns or less. Operations of several steps keep a copy of the path and put it
 * back when a later step fails.
 */
#include "Glyphs/GlyphPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace zorvi {

namespace {

bool glyphPointIsFinite(Point point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

bool glyphSegmentIsFinite(const GlyphSegment& segment)
{
    if (const auto* move = std::get_if<GlyphMove>(&segment))
        return glyphPointIsFinite(move->to);
    if (const auto* line = std::get_if<GlyphLine>(&segment))
        return glyphPointIsFinite(line->to);
    if (const auto* curve = std::get_if<GlyphCurve>(&segment))
        return glyphPointIsFinite(curve->control1) && glyphPointIsFinite(curve->control2)
            && glyphPointIsFinite(curve->to);
    return true;
}

// The control-point distance of a cubic quarter circle of radius 1.
constexpr double ellipseKappa = 0.5522847498307936;

} // namespace

bool GlyphPath::moveTo(Point to)
{
    if (!glyphPointIsFinite(to))
        return false;
    m_segments.emplace_back(GlyphMove {to});
    m_current = to;
    m_figureStart = to;
    m_figureOpen = true;
    return true;
}

bool GlyphPath::lineTo(Point to)
{
    return append({GlyphLine {to}}, to);
}

bool GlyphPath::curveTo(Point control1, Point control2, Point to)
{
    return append({GlyphCurve {control1, control2, to}}, to);
}

bool GlyphPath::arcTo(double radius, bool largeArc, bool sweep, Point to)
{
    if (!glyphPointIsFinite(to) || std::isnan(radius))
        return false;
    const Point from = m_current;
    const double hx = (from.x - to.x) / 2;
    const double hy = (from.y - to.y) / 2;
    // hypot keeps half the chord exact where squaring would overflow or vanish.
    const double halfChord = std::hypot(hx, hy);
    // halfChord can be 0 even for two different points if halving their tiny distance underflows,
    // and the ratio below divides by it.
    if (to == from || radius <= 0 || halfChord == 0)
        return lineTo(to);
    const double r = std::max(radius, halfChord);
    // How far the centre sits from the chord's middle, in units of half the chord.
    const double ratio = r / halfChord;
    // By Pythagoras the centre lies q half chords from the chord's middle. From (0, 0) to (10, 0)
    // with radius 13 the ratio is 2.6 and q is 2.4, which is 12 units.
    double q = std::sqrt(std::max(0.0, ratio * ratio - 1));
    // Two circles fit the chord, one on each side, and the sign picks between them. In that
    // example differing flags put the centre at (5, 12), equal flags at (5, -12).
    if (largeArc == sweep)
        q = -q;
    const double offsetX = q * hy;
    const double offsetY = -q * hx;
    const Point centre {(from.x + to.x) / 2 + offsetX, (from.y + to.y) / 2 + offsetY};
    // Seen from the chord's middle the start is (hx, hy) and the end (-hx, -hy), so the angles
    // need the centre's offset and not its absolute position.
    const double start = std::atan2(hy - offsetY, hx - offsetX);
    const double end = std::atan2(-hy - offsetY, -hx - offsetX);
    double delta = end - start;
    // The difference of two atan2 results may run against the sweep, and a full turn puts it
    // right. With the centre at (5, 12) delta is about 0.79 for the short clockwise arc and about
    // -5.49 for the long one the other way.
    if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;
    else if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    return appendArc(centre, r, start, delta, to);
}

bool GlyphPath::tangentArcTo(Point corner, Point next, double radius)
{
    if (!glyphPointIsFinite(corner) || !glyphPointIsFinite(next) || std::isnan(radius))
        return false;
    const Point from = m_current;
    const double inLength = std::hypot(from.x - corner.x, from.y - corner.y);
    const double outLength = std::hypot(next.x - corner.x, next.y - corner.y);
    if (radius <= 0 || inLength == 0 || outLength == 0)
        return lineTo(corner);
    // Unit vectors from the corner along both legs.
    const double ux = (from.x - corner.x) / inLength;
    const double uy = (from.y - corner.y) / inLength;
    const double vx = (next.x - corner.x) / outLength;
    const double vy = (next.y - corner.y) / outLength;
    const double cross = ux * vy - uy * vx;
    // The cross product of the unit legs is the sine of the angle between them. Near 0 the legs
    // run straight on or double back, and the divisions below would blow up.
    if (std::abs(cross) < 1e-12)
        return lineTo(corner);
    const double halfAngle = std::atan2(std::abs(cross), ux * vx + uy * vy) / 2;
    // From (0, 0) round the corner (10, 0) towards (10, 10) with radius 4, the half angle is 45
    // degrees and this distance 4. The arc then runs from (6, 0) to (10, 4) around (6, 4). The
    // radius is not reduced to fit short legs.
    const double legDistance = radius / std::tan(halfAngle);
    const Point arcStart {corner.x + ux * legDistance, corner.y + uy * legDistance};
    const Point arcEnd {corner.x + vx * legDistance, corner.y + vy * legDistance};
    const double bisectorLength = std::hypot(ux + vx, uy + vy);
    const double centreDistance = radius / std::sin(halfAngle);
    // The sum of two unit vectors points along the bisector. Its length is not 0 here, since
    // opposite legs have already returned as collinear.
    const Point centre {
        corner.x + (ux + vx) / bisectorLength * centreDistance, corner.y + (uy + vy) / bisectorLength * centreDistance};
    const double start = std::atan2(arcStart.y - centre.y, arcStart.x - centre.x);
    double delta = std::atan2(arcEnd.y - centre.y, arcEnd.x - centre.x) - start;
    // The arc between the tangent points is always the short way round.
    if (delta > std::numbers::pi)
        delta -= 2 * std::numbers::pi;
    else if (delta < -std::numbers::pi)
        delta += 2 * std::numbers::pi;

    // The line to the arc's start may already be in the path when the arc is refused, so the copy
    // is needed to take it out again.
    const GlyphPath before = *this;
    if (!(arcStart == from) && !lineTo(arcStart))
        return false;
    if (!appendArc(centre, radius, start, delta, arcEnd)) {
        *this = before;
        return false;
    }
    return true;
}

void GlyphPath::close()
{
    if (!m_figureOpen)
        return;
    m_segments.emplace_back(GlyphClose {});
    // A line or curve drawn next without a move begins a new figure at this point, and append
    // writes the move for it. A second close in a row adds nothing.
    m_current = m_figureStart;
    m_figureOpen = false;
}

bool GlyphPath::addRect(double x, double y, double width, double height)
{
    // x + width or y + height can overflow to infinity after the first points are in, so a failure
    // part-way has to be undone.
    const GlyphPath before = *this;
    if (moveTo({x, y}) && lineTo({x + width, y}) && lineTo({x + width, y + height}) && lineTo({x, y + height})) {
        close();
        return true;
    }
    *this = before;
    return false;
}

bool GlyphPath::addEllipse(double x, double y, double width, double height)
{
    const double rx = width / 2;
    const double ry = height / 2;
    const double cx = x + rx;
    const double cy = y + ry;
    // Handle lengths scale with each radius: a box of 20 by 10 at the origin has its centre at
    // (10, 5), starts at (20, 5) and uses handles of about 5.52 across and 2.76 down.
    const double kx = ellipseKappa * rx;
    const double ky = ellipseKappa * ry;
    const GlyphPath before = *this;
    // Four quarters, clockwise on a y-down screen, from the rightmost point.
    if (moveTo({cx + rx, cy}) && curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry})
        && curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy})
        && curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry})
        && curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy})) {
        close();
        return true;
    }
    *this = before;
    return false;
}

bool GlyphPath::append(std::vector<GlyphSegment> pieces, Point end)
{
    // Tested before the opening move is written, so refused pieces cannot leave a stray move
    // behind.
    if (!glyphPointIsFinite(end) || !std::all_of(pieces.begin(), pieces.end(), glyphSegmentIsFinite))
        return false;
    if (!m_figureOpen) {
        m_segments.emplace_back(GlyphMove {m_current});
        m_figureStart = m_current;
        m_figureOpen = true;
    }
    for (auto& piece : pieces)
        m_segments.push_back(std::move(piece));
    m_current = end;
    return true;
}

bool GlyphPath::appendArc(Point centre, double radius, double start, double sweep, Point end)
{
    const double quarter = std::numbers::pi / 2;
    // A sweep of 3 radians is 1.91 quarters and takes 2 curves. The lower bound avoids dividing by
    // 0 for an empty sweep, and the upper one absorbs rounding just above a full turn.
    const int count = std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / quarter)), 1, 4);
    const double step = sweep / count;
    // The handle length that fits a cubic to an arc of this step; for a quarter turn of radius 1
    // it equals ellipseKappa. A negative step makes k negative, which turns the handles to the
    // anticlockwise side.
    const double k = 4.0 / 3.0 * std::tan(step / 4) * radius;
    std::vector<GlyphSegment> pieces;
    pieces.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        const double a = start + index * step;
        const double b = a + step;
        const Point from {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
        // The last curve takes the caller's point instead of a computed one, so rounding leaves no
        // gap between it and m_current.
        const Point to
            = index + 1 == count ? end : Point {centre.x + radius * std::cos(b), centre.y + radius * std::sin(b)};
        // The tangent at angle a is (-sin a, cos a). The first handle goes forward along it from
        // the start and the second goes back from the end, so neighbouring curves join smoothly.
        pieces.emplace_back(GlyphCurve {{from.x - k * std::sin(a), from.y + k * std::cos(a)},
            {centre.x + radius * std::cos(b) + k * std::sin(b), centre.y + radius * std::sin(b) - k * std::cos(b)},
            to});
    }
    return append(std::move(pieces), end);
}

} // namespace zorvi
