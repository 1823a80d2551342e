/*
 * Reads a snippet from JSON and writes it back as a document or as text, with the shared fields
 * last. A change to the members or their order in one writer has to be made in the other as well.
 */
#include "Profile/Snippet.h"

#include "Profile/ProfileItemFields.h"

#include <nlohmann/json.hpp>

namespace zorvi {

Snippet Snippet::fromJson(const Json& value)
{
    using namespace JsonRead;
    Snippet snippet;
    snippet.id = required(value, "id", asString);
    snippet.cue = required(value, "cue", asString);
    snippet.text = required(value, "text", asString);
    // Unlike the three required fields, this one has a fallback, which is no value.
    snippet.rich = lenient(value, "rich", std::optional<std::string> {}, asString);
    ProfileItemFields::read(value, snippet);
    return snippet;
}

OrderedJson Snippet::toJson() const
{
    // Four counts the optional member too, so without it one reserved place stays unused.
    OrderedJson json = ProfileItemFields::object(4);
    json["id"] = id;
    json["cue"] = cue;
    json["text"] = text;
    if (rich)
        json["rich"] = *rich;
    ProfileItemFields::write(json, *this);
    return json;
}

void Snippet::appendJson(std::string& out) const
{
    out += '{';
    JsonText::appendKey(out, "id", true);
    JsonText::appendString(out, id);
    JsonText::appendKey(out, "cue");
    JsonText::appendString(out, cue);
    JsonText::appendKey(out, "text");
    JsonText::appendString(out, text);
    if (rich) {
        JsonText::appendKey(out, "rich");
        JsonText::appendString(out, *rich);
    }
    ProfileItemFields::appendText(out, *this);
}

} // namespace zorvi
