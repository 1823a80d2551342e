#include "Settings/StyleChange.h"

#include "Support/JsonRead.h"

namespace zorvi {

StyleChange StyleChange::fromJson(const Json& value)
{
    using namespace JsonRead;
    StyleChange change;
    change.tones = required(value, "tones", asStringMap);
    change.overrides = required(value, "overrides", asStringMap);
    change.cleanupLevel = optional(value, "cleanupLevel", asString);
    return change;
}

OrderedJson StyleChange::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["tones"] = tones;
    json["overrides"] = overrides;
    if (cleanupLevel)
        json["cleanupLevel"] = *cleanupLevel;
    return json;
}

} // namespace zorvi
