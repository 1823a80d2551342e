#pragma once

#include "Support/Bytes.h"
#include "Support/Clock.h"

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace zorvi {

struct DefaultsValue;
using DefaultsArray = std::vector<DefaultsValue>;
using DefaultsDictionary = std::map<std::string, DefaultsValue, std::less<>>;

// One preference value, kept exactly as it was stored: a Boolean is never an
// integer, an integer never a real number, and a string never a number.
struct DefaultsValue {
    using Storage
        = std::variant<bool, std::int64_t, double, std::string, Bytes, TimePoint, DefaultsArray, DefaultsDictionary>;

    Storage value {false};

    DefaultsValue() = default;
    DefaultsValue(bool flag)
        : value(flag)
    { }
    // Every integer type that fits in 64 signed bits; unsigned 64-bit values
    // are refused at compile time rather than wrapped.
    template <std::integral T>
    requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)))
        DefaultsValue(T number)
        : value(static_cast<std::int64_t>(number))
    { }
    DefaultsValue(double number)
        : value(number)
    { }
    DefaultsValue(std::string text)
        : value(std::move(text))
    { }
    DefaultsValue(std::string_view text)
        : value(std::string(text))
    { }
    DefaultsValue(const char* text)
        : value(std::string(text))
    { }
    DefaultsValue(Bytes data)
        : value(std::move(data))
    { }
    DefaultsValue(TimePoint date)
        : value(date)
    { }
    DefaultsValue(DefaultsArray array)
        : value(std::move(array))
    { }
    DefaultsValue(DefaultsDictionary dictionary)
        : value(std::move(dictionary))
    { }
    DefaultsValue(const std::vector<std::string>& strings);
    DefaultsValue(const std::map<std::string, std::string>& strings);

    template <typename T> bool holds() const { return std::holds_alternative<T>(value); }
    template <typename T> const T* as() const { return std::get_if<T>(&value); }

    // "bool", "integer", "double", "string", "data", "date", "array" or
    // "dictionary": for log lines and the file format.
    std::string_view typeName() const;

    bool operator==(const DefaultsValue&) const = default;
};

// The domain operations that every store performs on its dictionary, under its own lock.
std::optional<DefaultsValue> valueFor(const DefaultsDictionary& values, std::string_view key);
// Sorted, as the dictionary keeps them.
std::vector<std::string> keysOf(const DefaultsDictionary& values);
// Both answer whether the dictionary changed.
bool storeValue(DefaultsDictionary& values, std::string_view key, DefaultsValue value);
bool removeValue(DefaultsDictionary& values, std::string_view key);

} // namespace zorvi
