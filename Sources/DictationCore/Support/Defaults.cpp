/*
 * Builds the typed and bulk readers of a preferences store on the virtual calls that an
 * implementation supplies. A typed reader fetches a copy through object() and passes it to one
 * shared type check; the string collections then check the elements of that result. Each reader
 * calls the store once and works on its own copy, so it takes no lock here.
 */
#include "Support/Defaults.h"

#include <utility>

namespace zorvi {

namespace {

// An absent key and a value of another type both give nothing, so a caller that must tell them
// apart needs object() or contains().
template <typename T> std::optional<T> typed(const std::optional<DefaultsValue>& stored)
{
    if (!stored)
        return std::nullopt;
    if (const T* value = stored->as<T>())
        return *value;
    return std::nullopt;
}

} // namespace

void Defaults::setOrRemove(std::string_view key, std::optional<DefaultsValue> value)
{
    if (value)
        set(key, std::move(*value));
    else
        remove(key);
}

std::optional<bool> Defaults::boolean(std::string_view key) const
{
    return typed<bool>(object(key));
}
std::optional<std::int64_t> Defaults::integer(std::string_view key) const
{
    return typed<std::int64_t>(object(key));
}
std::optional<double> Defaults::real(std::string_view key) const
{
    return typed<double>(object(key));
}
std::optional<std::string> Defaults::string(std::string_view key) const
{
    return typed<std::string>(object(key));
}
std::optional<Bytes> Defaults::data(std::string_view key) const
{
    return typed<Bytes>(object(key));
}
std::optional<TimePoint> Defaults::date(std::string_view key) const
{
    return typed<TimePoint>(object(key));
}
std::optional<DefaultsArray> Defaults::array(std::string_view key) const
{
    return typed<DefaultsArray>(object(key));
}

std::optional<DefaultsDictionary> Defaults::dictionary(std::string_view key) const
{
    return typed<DefaultsDictionary>(object(key));
}

std::optional<std::vector<std::string>> Defaults::stringArray(std::string_view key) const
{
    const auto stored = array(key);
    if (!stored)
        return std::nullopt;
    std::vector<std::string> strings;
    strings.reserve(stored->size());
    for (const auto& element : *stored) {
        const auto* text = element.as<std::string>();
        // One wrong element refuses the whole array: ["a", 1] gives nothing here, while
        // stringElements gives ["a"].
        if (!text)
            return std::nullopt;
        strings.push_back(*text);
    }
    return strings;
}

std::vector<std::string> Defaults::stringElements(std::string_view key) const
{
    std::vector<std::string> strings;
    // value_or returns a vector by value, which the loop keeps alive; a missing key or a value of
    // another type simply gives no iterations.
    for (const auto& element : array(key).value_or(DefaultsArray {})) {
        if (const auto* text = element.as<std::string>())
            strings.push_back(*text);
    }
    return strings;
}

std::optional<std::map<std::string, std::string>> Defaults::stringDictionary(std::string_view key) const
{
    const auto stored = dictionary(key);
    if (!stored)
        return std::nullopt;
    std::map<std::string, std::string> strings;
    for (const auto& [name, element] : *stored) {
        const auto* text = element.as<std::string>();
        if (!text)
            return std::nullopt;
        strings.emplace(name, *text);
    }
    return strings;
}

std::vector<std::string> Defaults::keysWithPrefix(std::string_view prefix) const
{
    std::vector<std::string> matching;
    // keys() returns its own vector, so its strings can be moved out, and filtering keeps their
    // sorted order.
    for (auto& key : keys()) {
        if (key.starts_with(prefix))
            matching.push_back(std::move(key));
    }
    return matching;
}

} // namespace zorvi
