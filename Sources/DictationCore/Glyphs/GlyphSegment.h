#pragma once

#include "Support/Point.h"

#include <variant>

namespace zorvi {

// The pieces a glyph's outline is made of, in design units with y pointing
// down. Every drawing piece follows a move, so a renderer never has to guess
// where a figure starts.
struct GlyphMove {
    Point to;
    bool operator==(const GlyphMove&) const = default;
};

struct GlyphLine {
    Point to;
    bool operator==(const GlyphLine&) const = default;
};

// A cubic Bézier curve from the current point.
struct GlyphCurve {
    Point control1;
    Point control2;
    Point to;
    bool operator==(const GlyphCurve&) const = default;
};

// Closes the figure with a straight line back to its start.
struct GlyphClose {
    bool operator==(const GlyphClose&) const = default;
};

using GlyphSegment = std::variant<GlyphMove, GlyphLine, GlyphCurve, GlyphClose>;

} // namespace zorvi
