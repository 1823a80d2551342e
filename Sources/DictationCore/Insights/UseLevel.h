#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// How heavily the user dictates into a kind of application.
enum class UseLevel {
    power,
    moderate,
    light,
};

template <>
inline constexpr auto rawTable<UseLevel> = std::to_array<RawPair<UseLevel>>({
    {UseLevel::power, "power"},
    {UseLevel::moderate, "moderate"},
    {UseLevel::light, "light"},
});

// 10000 weighted dictations and more are power use, 1000 and more moderate;
// anything else (not-a-number too) is light.
constexpr UseLevel useLevel(double weighted)
{
    if (weighted >= 10000)
        return UseLevel::power;
    if (weighted >= 1000)
        return UseLevel::moderate;
    return UseLevel::light;
}

} // namespace zorvi
