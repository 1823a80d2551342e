#pragma once

#include <string>

namespace zorvi {

// One token of path data: a command letter, or the text of a number as it
// was written ("-4", ".8", "-" alone).
struct GlyphToken {
    enum class Kind { command, number };

    Kind kind {Kind::number};
    std::string text;

    bool operator==(const GlyphToken&) const = default;
};

} // namespace zorvi
