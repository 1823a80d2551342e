/*
 * Decides which chords may be bound and applies edits to the action lists and the custom map.
 * ruleError judges a chord on its own; check, validate and validateCustom add the tests that
 * depend on the rest of the set. add, replace and setCustom run those tests before they write,
 * which is why a refusal changes nothing. The keeping, sanitizing and filling methods work on a
 * copy and return it. Both maps are public, so lists written directly, as in defaults, pass none
 * of these tests.
 */
#include "Shortcuts/ShortcutSet.h"

#include "Shortcuts/KeyCaps.h"
#include "Shortcuts/KeyCode.h"

#include <algorithm>

namespace zorvi {

namespace {

// Without a key code the result is a modifier-only chord; the mouse button is left unset either
// way.
KeyChord chord(std::set<Modifier> modifiers, std::optional<int> keyCode = std::nullopt)
{
    return KeyChord {std::move(modifiers), keyCode, std::nullopt};
}

bool contains(const std::vector<KeyChord>& chords, const KeyChord& wanted)
{
    return std::find(chords.begin(), chords.end(), wanted) != chords.end();
}

bool isPlainEscape(const KeyChord& chord)
{
    return chord.keyCode == KeyCaps::escapeKeyCode && chord.modifiers.empty() && !chord.mouseButton;
}

bool isCapsLockAlone(const KeyChord& chord)
{
    return chord.isModifierOnly() && chord.modifiers == std::set {Modifier::capsLock};
}

// Modifiers without a counterpart on the other side yield no twin and cannot conflict.
bool hasLeftAndRight(const KeyChord& chord)
{
    return std::any_of(chord.modifiers.begin(), chord.modifiers.end(), [&](Modifier modifier) {
        const std::optional<Modifier> twin = Modifiers::otherSide(modifier);
        return twin && chord.modifiers.contains(*twin);
    });
}

bool hasRealModifier(const KeyChord& chord)
{
    return std::any_of(chord.modifiers.begin(), chord.modifiers.end(), Modifiers::countsAsModifier);
}

} // namespace

KeyChord ShortcutSet::handsFreePartner(const KeyChord& talk)
{
    // Right Alt is a plain Alt on many layouts, and every common desktop binds
    // Alt+Space (the window menu); where it is AltGr, AltGr+Space types a space
    // into the field. A tap that listens cannot keep either from happening, so
    // the talk key locks with the other right-hand key beside it, which no
    // desktop binds and no layout types with.
    const std::set<Modifier> rightAltAndControl {Modifier::rightAlt, Modifier::rightControl};
    // Right Alt alone or Right Ctrl alone gives the pair of both, with no key code. The size test
    // has to come before the dereference, since a chord may have no modifiers at all.
    if (talk.isModifierOnly() && talk.modifiers.size() == 1 && rightAltAndControl.contains(*talk.modifiers.begin()))
        return chord(rightAltAndControl);
    // A key already in the talk chord gives way to Space: Ctrl + Alt + V would become Ctrl + Alt +
    // Space.
    KeyChord partner = talk;
    partner.keyCode = KeyCode::space;
    return partner;
}

ShortcutSet ShortcutSet::defaults()
{
    const std::set<Modifier> controlSuper {Modifier::leftControl, Modifier::leftSuper};
    const std::set<Modifier> controlAlt {Modifier::leftControl, Modifier::leftAlt};
    ShortcutSet set;
    // The empty lists for command and pressEnter keep their keys present, so fillingMissing does
    // not treat these actions as missing.
    set.bindings = {
        {ShortcutAction::pushToTalk, {chord({Modifier::rightAlt})}},
        {ShortcutAction::handsFree, {handsFreePartner(chord({Modifier::rightAlt}))}},
        {ShortcutAction::command, {}},
        {ShortcutAction::pasteLast, {chord(controlSuper, KeyCode::v)}},
        {ShortcutAction::copyLast, {chord(controlSuper, KeyCode::c)}},
        {ShortcutAction::cancel, {chord({}, KeyCode::escape)}},
        {ShortcutAction::pressEnter, {}},
        {ShortcutAction::transform1, {chord(controlAlt, KeyCode::digit1)}},
        {ShortcutAction::transform2, {chord(controlAlt, KeyCode::digit2)}},
        {ShortcutAction::transform3, {chord(controlAlt, KeyCode::digit3)}},
        {ShortcutAction::transform4, {chord(controlAlt, KeyCode::digit4)}},
        {ShortcutAction::transform5, {chord(controlAlt, KeyCode::digit5)}},
        {ShortcutAction::viewChanges, {chord(controlAlt, KeyCode::o)}},
    };
    return set;
}

ShortcutSet ShortcutSet::alternativePreset(FnKey fnKey)
{
    // Without an fn key, talk shares its modifiers with the transform chords. Pressing Ctrl, Alt
    // and then 1 therefore starts push-to-talk in the matcher before transform1 can match.
    const std::set<Modifier> talk
        = fnKey == FnKey::present ? std::set {Modifier::fn} : std::set {Modifier::leftControl, Modifier::leftAlt};
    ShortcutSet set = defaults();
    // Assigning replaces the whole list, so the default talk and hands-free chords are gone; the
    // other actions keep their defaults.
    set.bindings[ShortcutAction::pushToTalk] = {chord(talk)};
    set.bindings[ShortcutAction::handsFree] = {chord(talk, KeyCode::space)};
    return set;
}

const std::vector<KeyChord>& ShortcutSet::chords(ShortcutAction action) const
{
    // Static because the method returns a reference, which must outlive the call. A reference into
    // the map is only good until that action's list is changed or removed.
    static const std::vector<KeyChord> none;
    const auto found = bindings.find(action);
    return found == bindings.end() ? none : found->second;
}

// Looks at the action lists only; a chord held by a custom transform is not found here.
std::optional<ShortcutAction> ShortcutSet::action(const KeyChord& chord) const
{
    for (ShortcutAction action : ShortcutActions::all) {
        if (contains(chords(action), chord))
            return action;
    }
    return std::nullopt;
}

std::optional<KeyChord> ShortcutSet::customChord(const std::string& id) const
{
    const auto found = custom.find(id);
    if (found == custom.end())
        return std::nullopt;
    return found->second;
}

// The first failed test is the one answered, so the order decides which error the user sees when a
// chord breaks several rules.
std::optional<ShortcutError> ShortcutSet::ruleError(const KeyChord& chord, ShortcutAction action)
{
    const int parts = chord.keyCount();
    if (parts == 0)
        return ShortcutNeedsModifier {};
    // Three parts are still accepted, four are refused.
    if (parts > 3)
        return ShortcutTooManyKeys {};
    if (hasLeftAndRight(chord))
        return ShortcutLeftAndRight {};
    // A button must lie within the bindable range, both ends included, and cannot be combined with
    // a key. Modifiers beside it are fine.
    if (chord.mouseButton
        && (*chord.mouseButton < KeyCaps::firstBindableMouseButton
            || *chord.mouseButton > KeyCaps::lastBindableMouseButton || chord.keyCode))
        return ShortcutNotAllowed {KeyCaps::mouseButtonName(*chord.mouseButton)};
    // Caps Lock by itself can only drive the two actions tested here.
    const bool capsLockAlone = isCapsLockAlone(chord);
    if (capsLockAlone && action != ShortcutAction::pushToTalk && action != ShortcutAction::handsFree)
        return ShortcutNotAllowed {Modifiers::cap(Modifier::capsLock)};
    // Escape by itself is reserved for cancel, though cancel may also take other chords.
    const bool plainEscape = isPlainEscape(chord);
    if (plainEscape && action != ShortcutAction::cancel)
        return ShortcutNotAllowed {KeyCaps::name(KeyCaps::escapeKeyCode)};
    // Buttons, plain Escape and Caps Lock alone have passed their own tests above and need no
    // modifier. Anything else does: a bare V would be claimed by the matcher each time the user
    // types it.
    if (!chord.mouseButton && !plainEscape && !capsLockAlone && !hasRealModifier(chord))
        return ShortcutNeedsModifier {};
    // A modifier-only chord fires as soon as the held set equals it, so Left Ctrl alone would go
    // off at the start of an ordinary Ctrl + C.
    if (chord.isModifierOnly() && chord.modifiers.size() == 1 && Modifiers::isLeftHand(*chord.modifiers.begin()))
        return ShortcutNeedsModifier {};
    return std::nullopt;
}

std::optional<ShortcutError> ShortcutSet::check(
    const KeyChord& chord, ShortcutAction action, const std::optional<KeyChord>& replacing) const
{
    if (auto error = ruleError(chord, action))
        return error;
    const bool usedByCustom
        = std::any_of(custom.begin(), custom.end(), [&](const auto& entry) { return entry.second == chord; });
    // The chord is found in its own list, so the lookup by action would refuse it as in use. Only
    // the custom chords are compared in this case; without a chord to replace, this branch is
    // never taken.
    if (replacing == chord)
        return usedByCustom ? std::optional<ShortcutError>(ShortcutInUse {}) : std::nullopt;
    // The parameter hides the member function of the same name, hence the explicit this.
    if (this->action(chord) || usedByCustom)
        return ShortcutInUse {};
    return std::nullopt;
}

std::optional<ShortcutError> ShortcutSet::validate(const KeyChord& chord, ShortcutAction action) const
{
    // Capacity comes before the rules: a second chord for cancel, or a fifth for pushToTalk,
    // answers ShortcutTooManyBindings even if the chord itself is not allowed.
    if (static_cast<int>(chords(action).size()) >= ShortcutActions::maxBindings(action))
        return ShortcutTooManyBindings {action};
    return check(chord, action, std::nullopt);
}

std::optional<ShortcutError> ShortcutSet::validate(const KeyChord& chord, const ShortcutTarget& target) const
{
    // A custom id takes precedence over an action. A target with neither answers no error, which
    // here means that nothing was checked.
    if (target.customTransformId)
        return validateCustom(chord, *target.customTransformId);
    if (target.action)
        return validate(chord, *target.action);
    return std::nullopt;
}

std::optional<ShortcutError> ShortcutSet::validateCustom(const KeyChord& chord, const std::string& id) const
{
    if (auto error = ruleError(chord, ShortcutAction::customTransform))
        return error;
    if (action(chord))
        return ShortcutInUse {};
    // The id's own entry is skipped, so saving its present chord again succeeds. No capacity test
    // is needed, as the map holds one chord per id.
    const bool usedByOther = std::any_of(
        custom.begin(), custom.end(), [&](const auto& entry) { return entry.first != id && entry.second == chord; });
    if (usedByOther)
        return ShortcutInUse {};
    return std::nullopt;
}

std::optional<ShortcutError> ShortcutSet::add(const KeyChord& chord, ShortcutAction action)
{
    if (auto error = validate(chord, action))
        return error;
    // Creates the action's list if its key was missing. The chord goes last, so the matcher tries
    // it after the older ones.
    bindings[action].push_back(chord);
    return std::nullopt;
}

std::optional<ShortcutError> ShortcutSet::replace(const KeyChord& old, const KeyChord& chord, ShortcutAction action)
{
    const std::vector<KeyChord>& list = chords(action);
    const auto position = std::find(list.begin(), list.end(), old);
    if (position == list.end())
        return add(chord, action);
    // The list keeps its length, so capacity is not tested on this path.
    if (auto error = check(chord, action, old))
        return error;
    // Written in place to keep the list order: if old is the second chord, the index is 1 and only
    // that slot changes.
    bindings[action][static_cast<std::size_t>(position - list.begin())] = chord;
    return std::nullopt;
}

void ShortcutSet::remove(const KeyChord& chord, ShortcutAction action)
{
    // Looks the key up instead of indexing, which would create it. Removing the last chord leaves
    // an empty list, so fillingMissing will not bring another set's chords back.
    const auto found = bindings.find(action);
    if (found != bindings.end())
        std::erase(found->second, chord);
}

std::optional<ShortcutError> ShortcutSet::setCustom(const std::optional<KeyChord>& chord, const std::string& id)
{
    if (!chord) {
        custom.erase(id);
        return std::nullopt;
    }
    if (auto error = validateCustom(*chord, id))
        return error;
    custom[id] = *chord;
    return std::nullopt;
}

void ShortcutSet::removeCustom(const std::string& id)
{
    custom.erase(id);
}

ShortcutSet ShortcutSet::keepingCustom(const ShortcutSet& other) const
{
    ShortcutSet kept = *this;
    // The map iterates its ids in ascending order, so the first id wins a shared chord.
    for (const auto& [id, chord] : other.custom) {
        // Validating against kept rather than this set makes chords accepted earlier in the loop
        // count as in use. An id present in both sets takes the other's chord if that validates
        // and otherwise keeps its own.
        if (!kept.validateCustom(chord, id))
            kept.custom[id] = chord;
    }
    return kept;
}

ShortcutSet ShortcutSet::keepingCustom(const std::set<std::string>& ids) const
{
    ShortcutSet kept = *this;
    std::erase_if(kept.custom, [&](const auto& entry) { return !ids.contains(entry.first); });
    return kept;
}

ShortcutSet ShortcutSet::sanitized() const
{
    ShortcutSet clean;
    for (const auto& [action, list] : bindings) {
        // Creates the key even if no chord survives, so an action with an empty list does not turn
        // into a missing one.
        std::vector<KeyChord>& kept = clean.bindings[action];
        for (const KeyChord& chord : list) {
            // Capacity counts the chords kept so far, not those read: of five pushToTalk chords
            // with one breaking a rule, the other four all stay.
            if (static_cast<int>(kept.size()) < ShortcutActions::maxBindings(action) && !ruleError(chord, action))
                kept.push_back(chord);
        }
    }
    for (const auto& [id, chord] : custom) {
        if (!ruleError(chord, ShortcutAction::customTransform))
            clean.custom.emplace(id, chord);
    }
    return clean;
}

ShortcutSet ShortcutSet::fillingMissing(const ShortcutSet& other) const
{
    ShortcutSet filled = *this;
    for (ShortcutAction action : ShortcutActions::all) {
        // If the other set lacks the key too, an empty list is stored, so afterwards each action
        // in ShortcutActions::all has one. Filled-in chords are not compared with those already
        // bound.
        if (!filled.bindings.contains(action))
            filled.bindings.emplace(action, other.chords(action));
    }
    return filled;
}

} // namespace zorvi
