#pragma once

#include "Support/Json.h"

namespace zorvi {

// Which data switches the account is offered; each flag is read by itself.
struct AccountFeatures {
    bool cloudStorage {false};
    bool context {false};
    bool improve {false};

    static AccountFeatures fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const AccountFeatures&) const = default;
};

} // namespace zorvi
