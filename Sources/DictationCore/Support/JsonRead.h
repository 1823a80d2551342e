#pragma once

#include "Support/Json.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvi {

// Why a JSON value could not be read as a record: the path of the value that
// failed ("settings.dictionary[2].createdAt") and what was wrong with it.
class JsonDecodeError : public std::runtime_error {
public:
    JsonDecodeError(std::string path, const std::string& problem);

    const std::string& path() const { return m_path; }
    const std::string& problem() const { return m_problem; }

    // The same error seen from the enclosing value: `segment` is a key or "[index]".
    JsonDecodeError within(std::string_view segment) const;

private:
    std::string m_path;
    std::string m_problem;
};

// Readers for records exchanged with the service. Each key is read one of three
// ways: required (missing, null or mistyped fails), optional (missing or null
// gives none, mistyped fails) or lenient (anything unreadable gives the default).
// Failures are thrown as JsonDecodeError so that they travel up to the nearest
// lenient reader, or out of the whole record.
namespace JsonRead {

void expectObject(const Json& value);

// The value of `key` when it is present and not null.
const Json* present(const Json& object, std::string_view key);

std::string asString(const Json& value);
bool asBool(const Json& value);
std::int64_t asInteger(const Json& value);
std::vector<std::string> asStrings(const Json& value);
std::map<std::string, std::string> asStringMap(const Json& value);

template <typename Read> auto required(const Json& object, std::string_view key, Read&& read) -> decltype(read(object))
{
    const Json* value = present(object, key);
    if (!value)
        throw JsonDecodeError(std::string(key), "required value is missing");
    try {
        return read(*value);
    } catch (const JsonDecodeError& error) {
        throw error.within(key);
    }
}

template <typename Read>
auto optional(const Json& object, std::string_view key, Read&& read) -> std::optional<decltype(read(object))>
{
    const Json* value = present(object, key);
    if (!value)
        return std::nullopt;
    try {
        return read(*value);
    } catch (const JsonDecodeError& error) {
        throw error.within(key);
    }
}

template <typename T, typename Read> T lenient(const Json& object, std::string_view key, T fallback, Read&& read)
{
    const Json* value = present(object, key);
    if (!value)
        return fallback;
    try {
        return read(*value);
    } catch (const JsonDecodeError&) {
        return fallback;
    }
}

// An array whose every element reads; one bad element fails the whole array.
template <typename Read> auto arrayOf(Read&& read)
{
    return [read = std::forward<Read>(read)](const Json& value) {
        if (!value.is_array())
            throw JsonDecodeError({}, "expected an array");
        std::vector<decltype(read(value))> result;
        result.reserve(value.size());
        for (std::size_t index = 0; index < value.size(); ++index) {
            try {
                result.push_back(read(value[index]));
            } catch (const JsonDecodeError& error) {
                throw error.within("[" + std::to_string(index) + "]");
            }
        }
        return result;
    };
}

// An object whose every member value reads; one bad member fails the whole object.
template <typename Read> auto objectOf(Read&& read)
{
    return [read = std::forward<Read>(read)](const Json& value) {
        expectObject(value);
        std::map<std::string, decltype(read(value))> result;
        for (const auto& [key, member] : value.items()) {
            try {
                result.emplace(key, read(member));
            } catch (const JsonDecodeError& error) {
                throw error.within(key);
            }
        }
        return result;
    };
}

// The JSON document the bytes hold; throws JsonDecodeError when they are not
// JSON or nest deeper than maxJsonDepth (the problem then says so).
Json parse(std::string_view bytes);

// The record read by `read` from a whole JSON document; throws JsonDecodeError
// when the bytes are not JSON or the record cannot be read from them.
template <typename Read> auto decode(std::string_view bytes, Read&& read) -> decltype(read(Json()))
{
    return read(parse(bytes));
}

// The record that a whole JSON document holds, or none when the bytes are not
// JSON or the record cannot be read from them.
template <typename Record> std::optional<Record> document(std::string_view bytes)
{
    auto parsed = parseJson(bytes);
    if (!parsed)
        return std::nullopt;
    try {
        return Record::fromJson(*parsed);
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

} // namespace JsonRead

} // namespace zorvi
