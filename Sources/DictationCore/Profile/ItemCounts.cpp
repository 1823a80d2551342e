/*
 * Writes and reads three counts under the same keys, so fromJson can take back what toJson wrote.
 */
#include "Profile/ItemCounts.h"
#include "Support/JsonField.h"

#include <nlohmann/json.hpp>

namespace zorvi {

Json ItemCounts::toJson() const
{
    return Json {{"dictionary", dictionary}, {"replacements", replacements}, {"snippets", snippets}};
}

std::optional<ItemCounts> ItemCounts::fromJson(const Json& value)
{
    auto dictionary = JsonField::integer(value, "dictionary");
    auto replacements = JsonField::integer(value, "replacements");
    auto snippets = JsonField::integer(value, "snippets");
    // Tests presence, not value: a count of 0 passes, while one unreadable count rejects the whole
    // object.
    if (!dictionary || !replacements || !snippets)
        return std::nullopt;
    return ItemCounts {*dictionary, *replacements, *snippets};
}

} // namespace zorvi
