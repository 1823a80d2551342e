#pragma once

#include "Shortcuts/ShortcutAction.h"

#include <array>

namespace zorvi {

namespace ShortcutActions {

// Every action of the bindings, in the order every loop over them follows;
// customTransform is not among them.
inline constexpr std::array<ShortcutAction, 13> all {
    ShortcutAction::pushToTalk,
    ShortcutAction::handsFree,
    ShortcutAction::command,
    ShortcutAction::pasteLast,
    ShortcutAction::copyLast,
    ShortcutAction::cancel,
    ShortcutAction::pressEnter,
    ShortcutAction::transform1,
    ShortcutAction::transform2,
    ShortcutAction::transform3,
    ShortcutAction::transform4,
    ShortcutAction::transform5,
    ShortcutAction::viewChanges,
};

// The built-in transform slots 1…5, in order.
inline constexpr std::array<ShortcutAction, 5> transforms {
    ShortcutAction::transform1,
    ShortcutAction::transform2,
    ShortcutAction::transform3,
    ShortcutAction::transform4,
    ShortcutAction::transform5,
};

constexpr int maxBindings(ShortcutAction action)
{
    return action == ShortcutAction::cancel || action == ShortcutAction::customTransform ? 1 : 4;
}

} // namespace ShortcutActions

} // namespace zorvi
