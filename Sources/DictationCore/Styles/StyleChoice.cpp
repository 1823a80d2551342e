#include "Styles/StyleChoice.h"

namespace zorvi {

Json StyleChoice::toJson() const
{
    return Json {{"style", toRawString(style)}, {"email", email}};
}

std::optional<StyleChoice> StyleChoice::fromJson(const Json& value)
{
    if (!value.is_object())
        return std::nullopt;
    StyleChoice choice;
    if (auto raw = JsonField::string(value, "style"))
        choice.style = fromRaw<StyleId>(*raw).value_or(StyleId::asSpoken);
    choice.email = JsonField::boolean(value, "email").value_or(false);
    return choice;
}

} // namespace zorvi
