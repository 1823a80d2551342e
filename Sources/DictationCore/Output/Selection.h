#pragma once

#include <string>

namespace zorvi {

// Text chosen as the target of a rewrite.
struct Selection {
    std::string text {};
    // The text is the last dictation rather than the user's own selection.
    bool fromLastDictation {false};

    bool operator==(const Selection&) const = default;
};

} // namespace zorvi
