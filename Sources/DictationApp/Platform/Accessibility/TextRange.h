#pragma once

#include <cstdint>

namespace zorvi {

// A range of text in UTF-16 units.
struct TextRange {
    std::int64_t location {0};
    std::int64_t length {0};

    std::int64_t end() const { return location + length; }

    bool operator==(const TextRange&) const = default;
};

} // namespace zorvi
