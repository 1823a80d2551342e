#pragma once

#include "Shortcuts/KeyChord.h"
#include "Shortcuts/KeyCode.h"

#include <optional>
#include <set>

namespace zorvi::testing_chords {

using M = Modifier;

// evdev codes of keys the tests press beyond those the code names.
inline constexpr int keyA = 30;
inline constexpr int keyK = 37;
inline constexpr int keyZ = 44;

inline KeyChord chord(std::set<Modifier> modifiers, std::optional<int> keyCode = std::nullopt,
    std::optional<int> mouseButton = std::nullopt)
{
    return KeyChord {std::move(modifiers), keyCode, mouseButton};
}

} // namespace zorvi::testing_chords
