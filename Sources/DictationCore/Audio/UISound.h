#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The interface sounds; the raw value is also the sound file's name.
enum class UISound { start, stop, paste, lock, achievement, warning };

template <>
inline constexpr auto rawTable<UISound> = std::to_array<RawPair<UISound>>({
    {UISound::start, "start"},
    {UISound::stop, "stop"},
    {UISound::paste, "paste"},
    {UISound::lock, "lock"},
    {UISound::achievement, "achievement"},
    {UISound::warning, "warning"},
});

inline constexpr auto allUISounds = rawCases<UISound>();

// Whether the user's sounds switch silences the sound; the time-left warning always plays.
constexpr bool followsSwitch(UISound sound)
{
    return sound != UISound::warning;
}

} // namespace zorvi
