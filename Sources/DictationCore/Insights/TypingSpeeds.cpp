#include "Insights/TypingSpeeds.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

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

} // namespace zorvi
