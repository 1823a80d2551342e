/*
 * Implements the conversions and type names of a preference value, and the lookup and change steps
 * on a dictionary of them. These functions take no lock, so the caller must hold its own across
 * each call.
 */
#include "Support/DefaultsValue.h"

#include <utility>

namespace zorvi {

DefaultsValue::DefaultsValue(const std::vector<std::string>& strings)
    : value(DefaultsArray(strings.begin(), strings.end()))
{ }

DefaultsValue::DefaultsValue(const std::map<std::string, std::string>& strings)
    : value(DefaultsDictionary(strings.begin(), strings.end()))
{ }

std::string_view DefaultsValue::typeName() const
{
    // The order must follow the alternatives of Storage, since index 1 must name std::int64_t; the
    // assertion checks only the count.
    static constexpr std::string_view names[]
        = {"bool", "integer", "double", "string", "data", "date", "array", "dictionary"};
    static_assert(std::size(names) == std::variant_size_v<Storage>);
    return names[value.index()];
}

std::optional<DefaultsValue> valueFor(const DefaultsDictionary& values, std::string_view key)
{
    auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> keysOf(const DefaultsDictionary& values)
{
    std::vector<std::string> names;
    names.reserve(values.size());
    for (const auto& entry : values)
        names.push_back(entry.first);
    return names;
}

bool storeValue(DefaultsDictionary& values, std::string_view key, DefaultsValue value)
{
    auto it = values.find(key);
    // Equality includes the type, so replacing true with 1 counts as a change. NaN never equals
    // itself, so storing it again also answers true.
    if (it != values.end() && it->second == value)
        return false;
    values.insert_or_assign(std::string(key), std::move(value));
    return true;
}

bool removeValue(DefaultsDictionary& values, std::string_view key)
{
    auto it = values.find(key);
    if (it == values.end())
        return false;
    values.erase(it);
    return true;
}

} // namespace zorvi
