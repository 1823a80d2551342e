#pragma once

#include "Output/AppContext.h"
#include "Styles/StyleChoice.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// One rewrite of a text by the service.
struct RewriteRequest {
    // The outcome is matched against it.
    std::string id {};
    std::string text {};
    StyleChoice choice {};
    // The user's spoken instruction.
    std::optional<std::string> instruction {};
    // Words that the rewrite must keep.
    std::vector<std::string> protectedWords {};
    AppContext context {};

    bool operator==(const RewriteRequest&) const = default;
};

} // namespace zorvi
