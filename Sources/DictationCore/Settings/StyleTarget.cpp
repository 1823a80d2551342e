/*
 * Reads and writes one catalogue target, in which every field but the category is required.
 */
#include "Settings/StyleTarget.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

StyleTarget StyleTarget::fromJson(const Json& value)
{
    using namespace JsonRead;
    StyleTarget target;
    target.id = required(value, "id", asString);
    target.name = required(value, "name", asString);
    target.nameAr = required(value, "nameAr", asString);
    target.keys = required(value, "keys", asStrings);
    // Falls back to no category instead of failing the target; StyleModel places such a target
    // under other.
    target.category = lenient(value, "category", std::optional<std::string> {}, asString);
    return target;
}

OrderedJson StyleTarget::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["id"] = id;
    json["name"] = name;
    json["nameAr"] = nameAr;
    json["keys"] = keys;
    if (category)
        json["category"] = *category;
    return json;
}

} // namespace zorvi
