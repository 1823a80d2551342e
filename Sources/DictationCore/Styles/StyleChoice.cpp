/*
 * Writes a style choice as JSON and reads it back, carrying the style as its raw string.
 */
#include "Styles/StyleChoice.h"
#include "Support/JsonField.h"

#include <nlohmann/json.hpp>

namespace zorvi {

OrderedJson StyleChoice::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["style"] = toRawString(style);
    json["email"] = email;
    return json;
}

std::optional<StyleChoice> StyleChoice::fromJson(const Json& value)
{
    if (!value.is_object())
        return std::nullopt;
    StyleChoice choice;
    // A missing style keeps the member's default; an unknown one falls back to the same value
    // here.
    if (auto raw = JsonField::string(value, "style"))
        choice.style = fromRaw<StyleId>(*raw).value_or(StyleId::asSpoken);
    choice.email = JsonField::boolean(value, "email").value_or(false);
    return choice;
}

} // namespace zorvi
