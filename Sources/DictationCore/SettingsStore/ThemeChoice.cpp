/*
 * Keeps the theme choice as a raw string under one defaults key and resolves it to dark or light
 * against the system's own setting.
 */
#include "SettingsStore/ThemeChoice.h"

#include "Support/Defaults.h"

namespace zorvi::ThemeChoices {

ThemeChoice load(const Defaults& defaults)
{
    const auto stored = defaults.string(key);
    return stored ? fromRaw<ThemeChoice>(*stored).value_or(ThemeChoice::system) : ThemeChoice::system;
}

void save(ThemeChoice choice, Defaults& defaults)
{
    defaults.set(key, toRaw(choice));
}

bool isDark(ThemeChoice choice, bool systemIsDark)
{
    switch (choice) {
    case ThemeChoice::system:
        return systemIsDark;
    case ThemeChoice::light:
        return false;
    case ThemeChoice::dark:
        return true;
    }
    // Reached only by a value outside the enumerators, which then follows the system.
    return systemIsDark;
}

} // namespace zorvi::ThemeChoices
