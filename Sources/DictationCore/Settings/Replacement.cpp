#include "Settings/Replacement.h"

#include "Support/JsonRead.h"

namespace zorvi {

Replacement Replacement::fromJson(const Json& value)
{
    using namespace JsonRead;
    Replacement replacement;
    replacement.id = required(value, "id", asString);
    replacement.from = required(value, "from", asString);
    replacement.to = required(value, "to", asString);
    replacement.source = required(value, "source", asString);
    replacement.createdAt = required(value, "createdAt", asString);
    replacement.updatedAt = required(value, "updatedAt", asString);
    replacement.starred = lenient(value, "starred", false, asBool);
    replacement.imported = lenient(value, "imported", false, asBool);
    replacement.hits = lenient(value, "hits", std::int64_t {0}, asInteger);
    return replacement;
}

OrderedJson Replacement::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["id"] = id;
    json["from"] = from;
    json["to"] = to;
    json["source"] = source;
    json["createdAt"] = createdAt;
    json["updatedAt"] = updatedAt;
    json["starred"] = starred;
    json["imported"] = imported;
    json["hits"] = hits;
    return json;
}

} // namespace zorvi
