/*
 * Converts custom transforms between the struct and JSON under the same seven keys, so fromJson
 * can read what toJson writes.
 */
#include "Styles/CustomTransform.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

CustomTransform CustomTransform::fromJson(const Json& value)
{
    using namespace JsonRead;
    CustomTransform transform;
    transform.id = required(value, "id", asString);
    transform.name = required(value, "name", asString);
    // A missing or unreadable shortcut reads as none rather than failing the whole transform.
    transform.shortcut = lenient(value, "shortcut", std::optional<std::string> {}, asString);
    transform.prompt = required(value, "prompt", asString);
    transform.samples = lenient(value, "samples", std::vector<std::string> {}, asStrings);
    transform.createdAt = lenient(value, "createdAt", std::string {}, asString);
    transform.updatedAt = lenient(value, "updatedAt", std::string {}, asString);
    return transform;
}

OrderedJson CustomTransform::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["id"] = id;
    json["name"] = name;
    // Without a shortcut the key is left out rather than written as null; fromJson reads that back
    // as none.
    if (shortcut)
        json["shortcut"] = *shortcut;
    json["prompt"] = prompt;
    json["samples"] = samples;
    json["createdAt"] = createdAt;
    json["updatedAt"] = updatedAt;
    return json;
}

} // namespace zorvi
