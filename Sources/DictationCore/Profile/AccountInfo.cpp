/*
 * Converts the account from and to JSON, where userId and email are required and the other two
 * members may be absent.
 */
#include "Profile/AccountInfo.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

AccountInfo AccountInfo::fromJson(const Json& value)
{
    using namespace JsonRead;
    AccountInfo account;
    account.userId = required(value, "userId", asString);
    account.email = required(value, "email", asString);
    account.name = optional(value, "name", asString);
    // No features is the fallback here, which is not the same as features with every flag false:
    // toJson leaves out the former and writes the latter.
    account.features = lenient(value, "features", std::optional<AccountFeatures> {}, AccountFeatures::fromJson);
    return account;
}

std::optional<AccountInfo> AccountInfo::decode(std::string_view bytes)
{
    return JsonRead::document<AccountInfo>(bytes);
}

OrderedJson AccountInfo::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["userId"] = userId;
    json["email"] = email;
    if (name)
        json["name"] = *name;
    if (features)
        json["features"] = features->toJson();
    return json;
}

} // namespace zorvi
