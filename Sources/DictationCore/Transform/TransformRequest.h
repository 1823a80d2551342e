#pragma once

#include "Output/AppContext.h"

#include <string>
#include <vector>

namespace zorvi {

// One run of a built-in or custom transform over a text.
struct TransformRequest {
    // The completion is matched against it.
    std::string id {};
    // Exactly as picked, not trimmed.
    std::string text {};
    // A built-in transform's name, or "custom:" followed by a custom transform's id.
    std::string transform {};
    AppContext context {};
    // Snippet texts that must come back unchanged.
    std::vector<std::string> protectedWords {};

    bool operator==(const TransformRequest&) const = default;
};

} // namespace zorvi
