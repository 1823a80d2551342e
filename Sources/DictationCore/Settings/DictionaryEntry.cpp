#include "Settings/DictionaryEntry.h"

#include "Support/JsonRead.h"

namespace zorvi {

DictionaryEntry DictionaryEntry::fromJson(const Json& value)
{
    using namespace JsonRead;
    DictionaryEntry entry;
    entry.id = required(value, "id", asString);
    entry.term = required(value, "term", asString);
    entry.source = required(value, "source", asString);
    entry.learnedFrom = optional(value, "learnedFrom", asString);
    entry.createdAt = required(value, "createdAt", asString);
    entry.updatedAt = required(value, "updatedAt", asString);
    entry.starred = lenient(value, "starred", false, asBool);
    entry.imported = lenient(value, "imported", false, asBool);
    entry.hits = lenient(value, "hits", std::int64_t {0}, asInteger);
    return entry;
}

OrderedJson DictionaryEntry::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["id"] = id;
    json["term"] = term;
    json["source"] = source;
    if (learnedFrom)
        json["learnedFrom"] = *learnedFrom;
    json["createdAt"] = createdAt;
    json["updatedAt"] = updatedAt;
    json["starred"] = starred;
    json["imported"] = imported;
    json["hits"] = hits;
    return json;
}

} // namespace zorvi
