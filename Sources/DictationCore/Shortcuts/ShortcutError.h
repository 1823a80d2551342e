#pragma once

#include "Shortcuts/ShortcutAction.h"

#include <string>
#include <variant>

namespace zorvi {

// Why a chord was refused. Refusals are values: the set they were checked
// against stays as it was.
struct ShortcutNotAllowed {
    // The display name of the offending key, button or modifier.
    std::string name {};
    bool operator==(const ShortcutNotAllowed&) const = default;
};

struct ShortcutTooManyBindings {
    ShortcutAction action {ShortcutAction::pushToTalk};
    bool operator==(const ShortcutTooManyBindings&) const = default;
};

struct ShortcutInUse {
    bool operator==(const ShortcutInUse&) const = default;
};

struct ShortcutTooManyKeys {
    bool operator==(const ShortcutTooManyKeys&) const = default;
};

struct ShortcutNeedsModifier {
    bool operator==(const ShortcutNeedsModifier&) const = default;
};

struct ShortcutLeftAndRight {
    bool operator==(const ShortcutLeftAndRight&) const = default;
};

using ShortcutError = std::variant<ShortcutNotAllowed, ShortcutTooManyBindings, ShortcutInUse, ShortcutTooManyKeys,
    ShortcutNeedsModifier, ShortcutLeftAndRight>;

} // namespace zorvi
