/*
 * Reads and writes a dictionary word as JSON, leaving part of the fields to ProfileItemFields. The
 * output has two writers, toJson for a JSON value and appendJson for text, so a field added to one
 * belongs at the same place in the other.
 */
#include "Profile/DictionaryEntry.h"

#include "Profile/ProfileItemFields.h"

#include <nlohmann/json.hpp>

namespace zorvi {

DictionaryEntry DictionaryEntry::fromJson(const Json& value)
{
    using namespace JsonRead;
    DictionaryEntry entry;
    entry.id = required(value, "id", asString);
    entry.term = required(value, "term", asString);
    entry.source = required(value, "source", asString);
    entry.learnedFrom = optional(value, "learnedFrom", asString);
    ProfileItemFields::read(value, entry);
    return entry;
}

OrderedJson DictionaryEntry::toJson() const
{
    OrderedJson json = ProfileItemFields::object(4);
    json["id"] = id;
    json["term"] = term;
    json["source"] = source;
    if (learnedFrom)
        json["learnedFrom"] = *learnedFrom;
    ProfileItemFields::write(json, *this);
    return json;
}

void DictionaryEntry::appendJson(std::string& out) const
{
    // The closing brace is not added in this method, so the appendText call has to come last and
    // end the object.
    out += '{';
    JsonText::appendKey(out, "id", true);
    JsonText::appendString(out, id);
    JsonText::appendKey(out, "term");
    JsonText::appendString(out, term);
    JsonText::appendKey(out, "source");
    JsonText::appendString(out, source);
    if (learnedFrom) {
        JsonText::appendKey(out, "learnedFrom");
        JsonText::appendString(out, *learnedFrom);
    }
    ProfileItemFields::appendText(out, *this);
}

} // namespace zorvi
