#pragma once

#include <optional>
#include <string>

namespace zorvi {

// One span of a formatted snippet with the same formatting throughout.
struct RichRun {
    std::string text;
    bool bold {false};
    bool italic {false};
    // The address of a linked span.
    std::optional<std::string> link;

    // Same bold, italic and link: two such neighbours are one run.
    bool sameFormatting(const RichRun& other) const
    {
        return bold == other.bold && italic == other.italic && link == other.link;
    }

    bool operator==(const RichRun&) const = default;
};

} // namespace zorvi
