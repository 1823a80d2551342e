#pragma once

#include "Profile/ItemCounts.h"

namespace zorvi {

// The service's answer to a local-profile import.
struct ImportCounts {
    // What is now in the account.
    ItemCounts added {};
    // What did not fit.
    ItemCounts skipped {};

    Json toJson() const;
    // Both keys required.
    static std::optional<ImportCounts> fromJson(const Json& value);

    bool operator==(const ImportCounts&) const = default;
};

} // namespace zorvi
