#pragma once

#include "Support/RawEnum.h"

#include <string_view>

namespace zorvi {

class Defaults;

// The appearance the user picked, kept across launches.
enum class ThemeChoice { system, light, dark };

template <>
inline constexpr auto rawTable<ThemeChoice> = std::to_array<RawPair<ThemeChoice>>({
    {ThemeChoice::system, "system"},
    {ThemeChoice::light, "light"},
    {ThemeChoice::dark, "dark"},
});

namespace ThemeChoices {

inline constexpr std::string_view key = "theme";

// Exactly "light" or "dark"; anything else, or nothing, is `system`.
ThemeChoice load(const Defaults& defaults);
void save(ThemeChoice choice, Defaults& defaults);
bool isDark(ThemeChoice choice, bool systemIsDark);

} // namespace ThemeChoices

} // namespace zorvi
