#pragma once

#include <string>

namespace zorvi {

// One run of a word diff: text kept, added by the rewrite, or removed by it.
struct ChangeSpan {
    enum class Kind {
        same,
        added,
        removed,
    };

    Kind kind {Kind::same};
    std::string text;

    bool operator==(const ChangeSpan&) const = default;
};

} // namespace zorvi
