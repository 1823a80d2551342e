#pragma once

#include "Support/Json.h"

#include <optional>
#include <string>

namespace zorvi {

// A correction of the texts of the service's copy of a history entry. Fields
// without a value are left as they are.
struct HistoryPatch {
    std::optional<std::string> raw {};
    std::optional<std::string> cleaned {};
    std::optional<std::string> final {};
    // The empty text clears the copy's transform.
    std::optional<std::string> transformId {};

    // The fields that have a value; an empty `transformId` is sent as null.
    Json body() const;

    bool operator==(const HistoryPatch&) const = default;
};

} // namespace zorvi
