#pragma once

#include "Shortcuts/ShortcutAction.h"

#include <variant>

namespace zorvi {

// What a row of the shortcut list shows: one action, or transforms 1–5 together.
struct ShortcutListItem {
    struct Transforms {
        bool operator==(const Transforms&) const = default;
    };

    std::variant<ShortcutAction, Transforms> value;

    bool operator==(const ShortcutListItem&) const = default;
};

} // namespace zorvi
