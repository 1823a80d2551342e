#pragma once

#include "Profile/AccountFeatures.h"
#include "Support/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The signed-in account, as the profile and the account request carry it.
struct AccountInfo {
    std::string userId;
    std::string email;
    std::optional<std::string> name;
    std::optional<AccountFeatures> features;

    static AccountInfo fromJson(const Json& value);
    // The account a whole JSON document holds, or none.
    static std::optional<AccountInfo> decode(std::string_view bytes);
    OrderedJson toJson() const;

    bool operator==(const AccountInfo&) const = default;
};

} // namespace zorvi
