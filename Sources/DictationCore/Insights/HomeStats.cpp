#include "Insights/HomeStats.h"

#include "Support/Json.h"
#include "Support/JsonField.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace zorvi {

namespace {

// The parsed line when it records a delivered dictation.
std::optional<Json> countedLine(const std::string& line)
{
    auto parsed = parseJson(line);
    if (!parsed || !parsed->is_object() || JsonField::string(*parsed, "source") != "app")
        return std::nullopt;
    const auto outcome = JsonField::string(*parsed, "outcome");
    if (outcome != "inserted" && outcome != "copied")
        return std::nullopt;
    return parsed;
}

// A whole number, written as an integer or not; 0 for anything else.
std::int64_t wholeNumber(const Json& line, std::string_view key)
{
    if (const auto integer = JsonField::integer(line, key))
        return *integer;
    const auto number = JsonField::number(line, key);
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!number || !std::isfinite(*number) || std::trunc(*number) != *number || *number < -limit || *number >= limit)
        return 0;
    return static_cast<std::int64_t>(*number);
}

} // namespace

std::int64_t HomeStats::totalWords(const std::vector<std::string>& jsonLines)
{
    std::int64_t total = 0;
    for (const std::string& line : jsonLines) {
        if (const auto counted = countedLine(line))
            total += wholeNumber(*counted, "words");
    }
    return total;
}

} // namespace zorvi
