#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// What a chord can be bound to. Stored as its raw value wherever a record holds one.
enum class ShortcutAction {
    pushToTalk,
    handsFree,
    command,
    pasteLast,
    copyLast,
    cancel,
    pressEnter,
    transform1,
    transform2,
    transform3,
    transform4,
    transform5,
    viewChanges,
    // Chords of user transforms live apart from the other bindings.
    customTransform,
};

template <>
inline constexpr auto rawTable<ShortcutAction> = std::to_array<RawPair<ShortcutAction>>({
    {ShortcutAction::pushToTalk, "pushToTalk"},
    {ShortcutAction::handsFree, "handsFree"},
    {ShortcutAction::command, "command"},
    {ShortcutAction::pasteLast, "pasteLast"},
    {ShortcutAction::copyLast, "copyLast"},
    {ShortcutAction::cancel, "cancel"},
    {ShortcutAction::pressEnter, "pressEnter"},
    {ShortcutAction::transform1, "transform1"},
    {ShortcutAction::transform2, "transform2"},
    {ShortcutAction::transform3, "transform3"},
    {ShortcutAction::transform4, "transform4"},
    {ShortcutAction::transform5, "transform5"},
    {ShortcutAction::viewChanges, "viewChanges"},
    {ShortcutAction::customTransform, "customTransform"},
});

} // namespace zorvi
