#pragma once

#include "Shortcuts/Modifier.h"

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvi {

// One shortcut binding: modifiers plus at most one key and one mouse button.
// A left-side modifier stands for either side, a right-side one for that side only.
struct KeyChord {
    std::set<Modifier> modifiers {};
    std::optional<int> keyCode {};
    std::optional<int> mouseButton {};

    // Modifiers, plus one for a key and one for a mouse button.
    int keyCount() const;
    bool isModifierOnly() const { return !keyCode && !mouseButton; }
    // Modifier caps in cap order, then the key's name, then the button's name.
    std::vector<std::string> caps() const;
    // The caps joined with "+".
    std::string description() const;

    // {"modifiers": [...in cap order], "keyCode": n, "mouseButton": n}; the two
    // numbers only when present.
    nlohmann::ordered_json toJson() const;
    // Throws JsonDecodeError for an unknown modifier or a mistyped field.
    static KeyChord fromJson(const nlohmann::json& value);

    bool operator==(const KeyChord&) const = default;
};

} // namespace zorvi

template <> struct std::hash<zorvi::KeyChord> {
    std::size_t operator()(const zorvi::KeyChord& chord) const noexcept
    {
        std::size_t seed = 0;
        for (zorvi::Modifier modifier : chord.modifiers)
            seed |= std::size_t {1} << static_cast<int>(modifier);
        seed = seed * 1000003 + static_cast<std::size_t>(chord.keyCode.value_or(-1) + 1);
        return seed * 131 + static_cast<std::size_t>(chord.mouseButton.value_or(-1) + 1);
    }
};
