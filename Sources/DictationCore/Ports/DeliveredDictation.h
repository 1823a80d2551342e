#pragma once

#include "Output/AppContext.h"
#include "Ports/ResultDetails.h"
#include "Support/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// A delivered result handed to the history.
struct DeliveredDictation {
    // The text as delivered to the user.
    std::string text {};
    // The service's cleaned text before its style rewrite.
    std::optional<std::string> cleaned {};
    ResultDetails details {};
    std::vector<Bytes> recording {};
    std::int64_t durationMs {0};
    AppContext context {};
    // The history entry of the earlier attempt this result replaces.
    std::optional<std::string> retryOf {};

    bool operator==(const DeliveredDictation&) const = default;
};

} // namespace zorvi
