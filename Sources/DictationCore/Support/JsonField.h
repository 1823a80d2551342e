/*
 * Reads single members of a JSON object without converting between types. The typed readers go
 * through one lookup and answer nothing alike for a missing key, a wrong type or a parent that is
 * not an object, so callers cannot tell these apart.
 */
#pragma once

#include "Support/Json.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// Field readers that answer a value only when the field has exactly that JSON
// type: an integer field rejects 12.5 and "12", a Bool field rejects 1.
namespace JsonField {

// The pointer leads into `object` and is good only while that lives unchanged. A member holding
// null is found; the type checks of the readers then reject it.
template <typename J> const J* find(const J& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

template <typename J> std::optional<std::string> string(const J& object, std::string_view key)
{
    const J* value = find(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->template get<std::string>();
}

template <typename J> std::optional<bool> boolean(const J& object, std::string_view key)
{
    const J* value = find(object, key);
    if (!value || !value->is_boolean())
        return std::nullopt;
    return value->template get<bool>();
}

template <typename J> std::optional<std::int64_t> integer(const J& object, std::string_view key)
{
    const J* value = find(object, key);
    if (!value)
        return std::nullopt;
    if (value->is_number_integer() && !value->is_number_unsigned())
        return value->template get<std::int64_t>();
    // The parser stores non-negative integers as unsigned, so 5 arrives here and -5 above.
    // 9223372036854775808, one past the signed maximum, gives nothing instead of turning negative.
    if (value->is_number_unsigned()) {
        auto unsignedValue = value->template get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(INT64_MAX))
            return std::nullopt;
        return static_cast<std::int64_t>(unsignedValue);
    }
    return std::nullopt;
}

// Any JSON number, integer or not.
template <typename J> std::optional<double> number(const J& object, std::string_view key)
{
    const J* value = find(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    // Integers beyond 2^53 may lose their last digits here.
    return value->template get<double>();
}

} // namespace JsonField

} // namespace zorvi
