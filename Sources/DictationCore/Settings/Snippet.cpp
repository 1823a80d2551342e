#include "Settings/Snippet.h"

#include "Support/JsonRead.h"

namespace zorvi {

Snippet Snippet::fromJson(const Json& value)
{
    using namespace JsonRead;
    Snippet snippet;
    snippet.id = required(value, "id", asString);
    snippet.cue = required(value, "cue", asString);
    snippet.text = required(value, "text", asString);
    snippet.rich = lenient(value, "rich", std::optional<std::string> {}, asString);
    snippet.createdAt = required(value, "createdAt", asString);
    snippet.updatedAt = required(value, "updatedAt", asString);
    snippet.starred = lenient(value, "starred", false, asBool);
    snippet.imported = lenient(value, "imported", false, asBool);
    snippet.hits = lenient(value, "hits", std::int64_t {0}, asInteger);
    return snippet;
}

OrderedJson Snippet::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["id"] = id;
    json["cue"] = cue;
    json["text"] = text;
    if (rich)
        json["rich"] = *rich;
    json["createdAt"] = createdAt;
    json["updatedAt"] = updatedAt;
    json["starred"] = starred;
    json["imported"] = imported;
    json["hits"] = hits;
    return json;
}

} // namespace zorvi
