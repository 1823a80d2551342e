/*
 * Identifies what a panel row edits, as a variant that compares by value and can serve as a key in
 * unordered containers. The same target travels from the row through the editor to ShortcutPanel,
 * which branches on the alternative held.
 */
#pragma once

#include "Shortcuts/ShortcutAction.h"

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

namespace zorvi {

// What a row of the shortcuts panel edits: one action's chords, transforms 1–5
// together, or one custom transform's chord.
struct ShortcutRowTarget {
    struct Transforms {
        bool operator==(const Transforms&) const = default;
    };
    struct Custom {
        std::string id;
        bool operator==(const Custom&) const = default;
    };

    std::variant<ShortcutAction, Transforms, Custom> value;

    bool operator==(const ShortcutRowTarget&) const = default;
};

} // namespace zorvi

template <> struct std::hash<zorvi::ShortcutRowTarget> {
    std::size_t operator()(const zorvi::ShortcutRowTarget& target) const noexcept
    {
        // Transforms carries no data, so its payload stays 0 and its hash is 1 * 31 = 31.
        std::size_t payload = 0;
        if (const auto* action = std::get_if<zorvi::ShortcutAction>(&target.value))
            payload = std::hash<int> {}(static_cast<int>(*action));
        else if (const auto* custom = std::get_if<zorvi::ShortcutRowTarget::Custom>(&target.value))
            payload = std::hash<std::string> {}(custom->id);
        // Mixing in the index separates the kinds, though collisions remain possible and equality
        // settles them.
        return target.value.index() * 31 + payload;
    }
};
