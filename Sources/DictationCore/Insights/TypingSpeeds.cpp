/*
 * Reads a typing-speed baseline from JSON and ranks a speed against it as a normal distribution.
 * `load` hands a file's bytes to `parse`, which decodes through `fromJson` and then checks the
 * values, whereas `fromJson` by itself accepts any numbers. `topPercent` therefore checks the
 * baseline again before dividing by its spread.
 */
#include "Insights/TypingSpeeds.h"

#include "Support/FileContents.h"
#include "Support/JsonRead.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// Integers and fractions both pass; a number written as a JSON string is rejected.
double asNumber(const Json& value)
{
    if (!value.is_number())
        throw JsonDecodeError({}, "expected a number");
    return value.get<double>();
}

} // namespace

TypingSpeeds TypingSpeeds::fromJson(const Json& value)
{
    using namespace JsonRead;
    return TypingSpeeds {
        required(value, "source", asString),
        required(value, "meanWpm", asNumber),
        required(value, "sdWpm", asNumber),
    };
}

Json TypingSpeeds::toJson() const
{
    return Json {{"source", source}, {"meanWpm", meanWpm}, {"sdWpm", sdWpm}};
}

std::optional<TypingSpeeds> TypingSpeeds::parse(std::string_view bytes)
{
    auto speeds = JsonRead::document<TypingSpeeds>(bytes);
    // Stricter than `isUsable`, which leaves the sign of the mean unchecked.
    if (!speeds || Unicode::trimWhitespace(speeds->source).empty() || !std::isfinite(speeds->meanWpm)
        || speeds->meanWpm <= 0 || !speeds->isUsable())
        return std::nullopt;
    return speeds;
}

std::optional<TypingSpeeds> TypingSpeeds::load(const std::optional<std::filesystem::path>& location)
{
    if (!location)
        return std::nullopt;
    const auto bytes = FileContents::read(*location);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

bool TypingSpeeds::isUsable() const
{
    return std::isfinite(meanWpm) && std::isfinite(sdWpm) && sdWpm > 0;
}

std::optional<double> TypingSpeeds::topPercent(std::int64_t wpm) const
{
    if (!isUsable())
        return std::nullopt;
    // With a mean of 40 and a spread of 15, 55 words per minute is one spread above the mean: the
    // distribution gives about 0.841, so about 15.9 percent are faster.
    const double above = (1 - normalCDF((static_cast<double>(wpm) - meanWpm) / sdWpm)) * 100;
    // A result that is not a number takes the lower bound, as a maximum that ignores it would.
    const double floored = std::isnan(above) ? 0.1 : std::max(above, 0.1);
    return std::min(floored, 99.0);
}

double TypingSpeeds::normalCDF(double x)
{
    // Dividing by the square root of 2 turns the normal distribution into the error function. The
    // polynomial holds for non-negative arguments only, hence the absolute value here and the sign
    // flip below for negative `x`.
    const double z = std::fabs(x) / 1.4142135623730951;
    const double t = 1 / (1 + 0.3275911 * z);
    const double poly
        = t * (0.254829592 + t * (-0.284496736 + t * (1.421413741 + t * (-1.453152027 + t * 1.061405429))));
    double e = 1 - poly * std::exp(-z * z);
    if (x < 0)
        e = -e;
    return (1 + e) * 0.5;
}

} // namespace zorvi
