/*
 * Reads a correction from JSON and writes it back in two ways, as a document and as text. Each
 * method handles its own four members first and leaves the shared ones to ProfileItemFields. Both
 * writers must keep the same members in the same order, or their output drifts apart.
 */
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
    // Four members here plus five shared ones reserve nine places.
    OrderedJson json = ProfileItemFields::object(4);
    json["id"] = id;
    json["from"] = from;
    json["to"] = to;
    json["source"] = source;
    ProfileItemFields::write(json, *this);
    return json;
}

void Replacement::appendJson(std::string& out) const
{
    out += '{';
    // The flag marks the first member, which has no comma before it.
    JsonText::appendKey(out, "id", true);
    JsonText::appendString(out, id);
    JsonText::appendKey(out, "from");
    JsonText::appendString(out, from);
    JsonText::appendKey(out, "to");
    JsonText::appendString(out, to);
    JsonText::appendKey(out, "source");
    JsonText::appendString(out, source);
    ProfileItemFields::appendText(out, *this);
}

} // namespace zorvi
