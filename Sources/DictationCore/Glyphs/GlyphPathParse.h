#pragma once

#include "Glyphs/GlyphPath.h"
#include "Glyphs/GlyphPathProblem.h"

#include <optional>

namespace zorvi {

// What a piece of path data draws, and the first part of it that could not be drawn.
struct GlyphPathParse {
    GlyphPath path;
    std::optional<GlyphPathProblem> problem;

    bool operator==(const GlyphPathParse&) const = default;
};

} // namespace zorvi
