#include "Settings/SignOff.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

SignOff SignOff::fromJson(const Json& value)
{
    using namespace JsonRead;
    SignOff signOff;
    signOff.name = optional(value, "name", asString);
    signOff.snippetId = optional(value, "snippetId", asString);
    return signOff;
}

OrderedJson SignOff::toJson() const
{
    OrderedJson json = OrderedJson::object();
    if (name)
        json["name"] = *name;
    if (snippetId)
        json["snippetId"] = *snippetId;
    return json;
}

} // namespace zorvi
