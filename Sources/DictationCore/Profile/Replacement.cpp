#include "Profile/Replacement.h"

#include "Profile/ProfileItemFields.h"

#include <nlohmann/json.hpp>

namespace zorvi {

Replacement Replacement::fromJson(const Json& value)
{
    using namespace JsonRead;
    Replacement replacement;
    replacement.id = required(value, "id", asString);
    replacement.from = required(value, "from", asString);
    replacement.to = required(value, "to", asString);
    replacement.source = required(value, "source", asString);
    ProfileItemFields::read(value, replacement);
    return replacement;
}

OrderedJson Replacement::toJson() const
{
    OrderedJson json = ProfileItemFields::object(4);
    json["id"] = id;
    json["from"] = from;
    json["to"] = to;
    json["source"] = source;
    ProfileItemFields::write(json, *this);
    return json;
}

} // namespace zorvi
