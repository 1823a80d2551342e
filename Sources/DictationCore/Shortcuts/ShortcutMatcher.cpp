/*
 * Tracks which modifiers, keys and buttons are held and turns each change into shortcut hits. A
 * press is looked up in a flat list of the set's bindings; fitting entries become active records
 * and report a down hit, and letting go of any part of an active chord removes its record and
 * reports the up hit. The swallow queries run the same lookup without changing state. Consumed
 * marks carry the answer for a press over to its repeats and its release.
 */
#include "Shortcuts/ShortcutMatcher.h"

#include <algorithm>

namespace zorvi {

namespace {

bool isTalkAction(ShortcutAction action)
{
    return action == ShortcutAction::pushToTalk || action == ShortcutAction::handsFree
        || action == ShortcutAction::command;
}

} // namespace

// Any binding but cancel claims its key for itself.
bool ShortcutMatcher::isClaim(const Active& entry)
{
    return entry.action != ShortcutAction::cancel;
}

// entries() reads m_set, so m_set has to stay declared before m_entries in the class: members are
// initialized in declaration order.
ShortcutMatcher::ShortcutMatcher(ShortcutSet set)
    : m_set(std::move(set))
    , m_entries(entries())
{ }

void ShortcutMatcher::configure(ShortcutSet set)
{
    m_set = std::move(set);
    // The list is a flattened copy of the set, so it has to be rebuilt whenever m_set changes.
    m_entries = entries();
    reset();
}

// Clears silently: active chords get no up hit, and the next down event of a key that is still
// held counts as a fresh press.
void ShortcutMatcher::reset()
{
    m_held.clear();
    m_keys.clear();
    m_buttons.clear();
    m_active.clear();
    m_consumedKeys.clear();
    m_consumedButtons.clear();
}

bool ShortcutMatcher::isDown(ShortcutAction action) const
{
    // Compares the action alone, so one active chord out of several is enough, and customTransform
    // answers for whichever id is active.
    return std::any_of(m_active.begin(), m_active.end(), [&](const Active& record) { return record.action == action; });
}

// Every binding in the order first matches and hits follow: the actions in
// order with their chords in list order, then the custom ones by id.
std::vector<ShortcutMatcher::Active> ShortcutMatcher::entries() const
{
    std::vector<Active> entries;
    for (ShortcutAction action : ShortcutActions::all) {
        for (const KeyChord& chord : m_set.chords(action))
            entries.push_back({action, chord, std::nullopt});
    }
    for (const auto& [id, chord] : m_set.custom)
        entries.push_back({ShortcutAction::customTransform, chord, id});
    return entries;
}

bool ShortcutMatcher::matches(const KeyChord& chord, ShortcutAction action) const
{
    using Modifiers::Extras;
    if (action == ShortcutAction::pressEnter)
        return Modifiers::covers(chord.modifiers, m_held, Extras::allowed);
    if (Modifiers::covers(chord.modifiers, m_held, Extras::refused))
        return true;
    if (action != ShortcutAction::cancel)
        return false;
    // Escape cancels while the talk chord is still held.
    return std::any_of(m_active.begin(), m_active.end(), [&](const Active& record) {
        if (!isTalkAction(record.action))
            return false;
        // With Right Alt held for push-to-talk and cancel on plain Escape, the union is just Right
        // Alt, which is what is held, so Escape matches. Left Ctrl held as well would be an extra
        // and refuse it.
        std::set<Modifier> both = record.chord.modifiers;
        both.insert(chord.modifiers.begin(), chord.modifiers.end());
        return Modifiers::covers(both, m_held, Extras::refused);
    });
}

std::vector<ShortcutMatcher::Active> ShortcutMatcher::candidates(
    std::optional<int> keyCode, std::optional<int> button) const
{
    std::vector<Active> found;
    for (const Active& entry : m_entries) {
        const KeyChord& chord = entry.chord;
        // An absent part has to be absent on both sides: a key press never fits a chord with a
        // mouse button, nor a button press one with a key. Modifier-only chords are left to
        // flagsChanged.
        if (chord.keyCode == keyCode && chord.mouseButton == button && !chord.isModifierOnly()
            && matches(chord, entry.action))
            found.push_back(entry);
    }
    // Cancel counts as another claimant here, although isClaim leaves it out.
    const bool othersClaim = std::any_of(
        found.begin(), found.end(), [](const Active& entry) { return entry.action != ShortcutAction::pressEnter; });
    // Press-Enter matches with extra modifiers only while nothing else claims the key.
    if (othersClaim) {
        // A press-Enter chord without extra modifiers survives and fires beside the other binding.
        std::erase_if(found, [&](const Active& entry) {
            return entry.action == ShortcutAction::pressEnter
                && !Modifiers::covers(entry.chord.modifiers, m_held, Modifiers::Extras::refused);
        });
    }
    return found;
}

std::vector<ShortcutHit> ShortcutMatcher::start(const std::vector<Active>& candidates)
{
    std::vector<ShortcutHit> hits;
    for (const Active& candidate : candidates) {
        // Records compare by action, chord and id, so a second chord of an action that is already
        // active still reports its own down hit.
        if (std::find(m_active.begin(), m_active.end(), candidate) != m_active.end())
            continue;
        m_active.push_back(candidate);
        hits.push_back({candidate.action, ShortcutPhase::down, candidate.customId});
    }
    return hits;
}

template <typename Predicate> std::vector<ShortcutHit> ShortcutMatcher::release(Predicate picks)
{
    std::vector<ShortcutHit> hits;
    std::erase_if(m_active, [&](const Active& record) {
        if (!picks(record.chord))
            return false;
        // heldFor stays empty, as there are no time stamps here to measure it with.
        hits.push_back({record.action, ShortcutPhase::up, record.customId});
        return true;
    });
    return hits;
}

std::vector<ShortcutHit> ShortcutMatcher::flagsChanged(int keyCode, ModifierChange::Direction direction)
{
    const std::optional<Modifier> modifier = Modifiers::fromKeyCode(keyCode);
    if (!modifier)
        return {};
    if (direction == ModifierChange::Direction::down) {
        // A repeated down for a modifier already held changes nothing and must not fire again.
        if (!m_held.insert(*modifier).second)
            return {};
        // Modifier-only chords fire on the exact held set, never with extras.
        std::vector<Active> exact;
        // With the default bindings, Right Alt starts push-to-talk; adding Right Ctrl makes the
        // held set equal to the hands-free chord, which starts too, while push-to-talk stays
        // active.
        for (const Active& entry : m_entries) {
            if (entry.chord.isModifierOnly() && entry.chord.modifiers == m_held)
                exact.push_back(entry);
        }
        return start(exact);
    }
    if (m_held.erase(*modifier) == 0)
        return {};
    // Chords with a key end here as well: letting go of Ctrl ends Ctrl + Super + V while V is
    // still down, and the later keyUp finds no record left. A release never starts a chord, even
    // if the remaining modifiers equal one.
    return release([&](const KeyChord& chord) { return chord.modifiers.contains(*modifier); });
}

// Exactly one of the two arguments must be set; without a key code the button is dereferenced.
std::vector<ShortcutHit> ShortcutMatcher::press(std::optional<int> keyCode, std::optional<int> button)
{
    const std::vector<Active> found = candidates(keyCode, button);
    // A key that only cancel claims is swallowed only when the tap says so.
    if (std::any_of(found.begin(), found.end(), isClaim)) {
        if (keyCode)
            m_consumedKeys.insert(*keyCode);
        else
            m_consumedButtons.insert(*button);
    }
    return start(found);
}

std::vector<ShortcutHit> ShortcutMatcher::keyDown(int keyCode)
{
    // Modifier keys arrive through flagsChanged, and a failed insert means key repeat, which must
    // not look like a new press.
    if (Modifiers::fromKeyCode(keyCode) || !m_keys.insert(keyCode).second)
        return {};
    return press(keyCode, std::nullopt);
}

std::vector<ShortcutHit> ShortcutMatcher::keyUp(int keyCode)
{
    m_keys.erase(keyCode);
    // This drops the mark shouldSwallowKeyUp reads, so that question has to come before this call.
    m_consumedKeys.erase(keyCode);
    return release([&](const KeyChord& chord) { return chord.keyCode == keyCode; });
}

std::vector<ShortcutHit> ShortcutMatcher::mouseDown(int button)
{
    if (!m_buttons.insert(button).second)
        return {};
    return press(std::nullopt, button);
}

std::vector<ShortcutHit> ShortcutMatcher::mouseUp(int button)
{
    m_buttons.erase(button);
    m_consumedButtons.erase(button);
    return release([&](const KeyChord& chord) { return chord.mouseButton == button; });
}

bool ShortcutMatcher::shouldSwallow(std::optional<int> keyCode, std::optional<int> button, Recording recording) const
{
    const std::vector<Active> found = candidates(keyCode, button);
    if (found.empty())
        return false;
    // If only cancel matches, the press is swallowed during a recording and passes through
    // otherwise.
    return recording == Recording::active || std::any_of(found.begin(), found.end(), isClaim);
}

bool ShortcutMatcher::shouldSwallowKey(int keyCode, Recording recording) const
{
    if (Modifiers::fromKeyCode(keyCode))
        return false;
    // Repeats of a consumed key stay swallowed even if the modifiers have changed since and the
    // chord no longer matches.
    if (m_consumedKeys.contains(keyCode))
        return true;
    return shouldSwallow(keyCode, std::nullopt, recording);
}

bool ShortcutMatcher::shouldSwallowMouse(int button, Recording recording) const
{
    if (m_consumedButtons.contains(button))
        return true;
    return shouldSwallow(std::nullopt, button, recording);
}

void ShortcutMatcher::markSwallowedKey(int keyCode)
{
    // Only a key known to be down gets the mark, because its keyUp is what clears it. This covers
    // cancel-only presses, which press leaves unmarked.
    if (m_keys.contains(keyCode))
        m_consumedKeys.insert(keyCode);
}

void ShortcutMatcher::markSwallowedButton(int button)
{
    if (m_buttons.contains(button))
        m_consumedButtons.insert(button);
}

// Held modifiers and keys without a mark stay as they are, so active modifier-only chords
// continue.
std::vector<ShortcutHit> ShortcutMatcher::releaseConsumed()
{
    std::vector<ShortcutHit> hits;
    // Copies: each release edits the consumed sets.
    for (int keyCode : std::set<int>(m_consumedKeys)) {
        std::vector<ShortcutHit> released = keyUp(keyCode);
        hits.insert(hits.end(), released.begin(), released.end());
    }
    for (int button : std::set<int>(m_consumedButtons)) {
        std::vector<ShortcutHit> released = mouseUp(button);
        hits.insert(hits.end(), released.begin(), released.end());
    }
    return hits;
}

} // namespace zorvi
