/*
 * Converts the three feature flags from and to JSON: reading gives each flag false as its own
 * fallback, and writing puts out all three, so a false flag is written too, not left out.
 */
#include "Profile/AccountFeatures.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

AccountFeatures AccountFeatures::fromJson(const Json& value)
{
    using namespace JsonRead;
    AccountFeatures features;
    features.cloudStorage = lenient(value, "cloudStorage", false, asBool);
    features.context = lenient(value, "context", false, asBool);
    features.improve = lenient(value, "improve", false, asBool);
    return features;
}

OrderedJson AccountFeatures::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["cloudStorage"] = cloudStorage;
    json["context"] = context;
    json["improve"] = improve;
    return json;
}

} // namespace zorvi
