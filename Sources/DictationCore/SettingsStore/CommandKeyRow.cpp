/*
 * Lets one right-hand modifier stand in for command mode's bindings. A change starts from a copy
 * without those bindings, so they neither use up the binding limit nor conflict with the new
 * chord. The caller gets the changed set back and has to keep it; an empty result means the change
 * was refused.
 */
#include "SettingsStore/CommandKeyRow.h"

#include "Shortcuts/ShortcutActions.h"

namespace zorvi::CommandKeyRow {

namespace {

constexpr ShortcutAction action = ShortcutAction::command;

ShortcutSet withoutCommand(ShortcutSet set)
{
    // The chords are copied first, since the loop removes them from the set they came from.
    const std::vector<KeyChord> bound = set.chords(action);
    for (const KeyChord& chord : bound)
        set.remove(chord, action);
    return set;
}

} // namespace

bool isOn(const ShortcutSet& set)
{
    return !set.chords(action).empty();
}

std::optional<HotkeyChoice> choice(const ShortcutSet& set)
{
    for (HotkeyChoice candidate : choices) {
        // The whole list is compared, so right Super together with a second chord gives no choice.
        if (set.chords(action) == std::vector<KeyChord> {HotkeyChoices::chord(candidate)})
            return candidate;
    }
    return std::nullopt;
}

bool available(HotkeyChoice choice, const ShortcutSet& set)
{
    const ShortcutSet cleared = withoutCommand(set);
    return static_cast<int>(cleared.chords(action).size()) < ShortcutActions::maxBindings(action)
        && !cleared.check(HotkeyChoices::chord(choice), action, std::nullopt);
}

std::optional<ShortcutSet> choose(HotkeyChoice choice, const ShortcutSet& set)
{
    if (!available(choice, set))
        return std::nullopt;
    ShortcutSet chosen = withoutCommand(set);
    // add() returns a value when it refuses the chord, so a true condition here means failure.
    if (chosen.add(HotkeyChoices::chord(choice), action))
        return std::nullopt;
    return chosen;
}

std::optional<ShortcutSet> setOn(bool on, const ShortcutSet& set)
{
    if (!on)
        return withoutCommand(set);
    if (isOn(set))
        return set;
    // Tries the candidates in the order of `choices`: if right Super is taken, right Control is
    // next, then right Alt.
    for (HotkeyChoice candidate : choices) {
        if (auto chosen = choose(candidate, set))
            return chosen;
    }
    return std::nullopt;
}

} // namespace zorvi::CommandKeyRow
