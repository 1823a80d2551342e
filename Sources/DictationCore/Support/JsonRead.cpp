/*
 * Turns parsed JSON into C++ values and reports a mismatch as a JsonDecodeError that carries the
 * path of the bad value. The scalar readers throw with an empty path, since they do not know where
 * their value sits. Each enclosing reader that catches the error rethrows it `within` its own key
 * or index, so the path grows from the inside out.
 */
#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

std::string describe(const std::string& path, const std::string& problem)
{
    return path.empty() ? problem : path + ": " + problem;
}

} // namespace

JsonDecodeError::JsonDecodeError(std::string path, const std::string& problem)
    : std::runtime_error(describe(path, problem))
    , m_path(std::move(path))
    , m_problem(problem)
{ }

JsonDecodeError JsonDecodeError::within(std::string_view segment) const
{
    // "[2].createdAt" within "dictionary" becomes "dictionary[2].createdAt", without a dot before
    // the bracket; "createdAt" within "[2]" gets one.
    std::string path(segment);
    if (!m_path.empty()) {
        if (m_path.front() != '[')
            path += '.';
        path += m_path;
    }
    return JsonDecodeError(std::move(path), m_problem);
}

namespace JsonRead {

void expectObject(const Json& value)
{
    if (!value.is_object())
        throw JsonDecodeError({}, "expected an object");
}

const Json* present(const Json& object, std::string_view key)
{
    expectObject(object);
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

std::string asString(const Json& value)
{
    if (!value.is_string())
        throw JsonDecodeError({}, "expected a string");
    return value.get<std::string>();
}

bool asBool(const Json& value)
{
    if (!value.is_boolean())
        throw JsonDecodeError({}, "expected a Boolean");
    return value.get<bool>();
}

std::int64_t asInteger(const Json& value)
{
    // The library's is_number_integer also holds for unsigned numbers, so they are tested first:
    // 9223372036854775808 is refused here instead of wrapping to a negative value. A number such
    // as 1.0 is stored as a float and fails both tests.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue <= static_cast<std::uint64_t>(INT64_MAX))
            return static_cast<std::int64_t>(unsignedValue);
    } else if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    throw JsonDecodeError({}, "expected a 64-bit integer");
}

Json parse(std::string_view bytes)
{
    // Tested before parsing, so that a document nested too deeply is reported with its own problem
    // text.
    if (nestsTooDeeply(bytes))
        throw JsonDecodeError({}, std::string(tooDeepProblem));
    auto parsed = parseJson(bytes);
    if (!parsed)
        throw JsonDecodeError({}, "not a JSON document");
    return std::move(*parsed);
}

std::vector<std::string> asStrings(const Json& value)
{
    return arrayOf(asString)(value);
}

std::map<std::string, std::string> asStringMap(const Json& value)
{
    return objectOf(asString)(value);
}

} // namespace JsonRead

} // namespace zorvi
