#include "Support/DefaultsValue.h"

namespace zorvi {

DefaultsValue::DefaultsValue(const std::vector<std::string>& strings)
    : value(DefaultsArray(strings.begin(), strings.end()))
{ }

DefaultsValue::DefaultsValue(const std::map<std::string, std::string>& strings)
    : value(DefaultsDictionary(strings.begin(), strings.end()))
{ }

std::string_view DefaultsValue::typeName() const
{
    static constexpr std::string_view names[]
        = {"bool", "integer", "double", "string", "data", "date", "array", "dictionary"};
    static_assert(std::size(names) == std::variant_size_v<Storage>);
    return names[value.index()];
}

} // namespace zorvi
