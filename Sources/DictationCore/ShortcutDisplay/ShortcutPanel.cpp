/*
 * Models the editable panel as pure functions over a ShortcutSet: rows describes it, while apply,
 * remove and alternative return a changed copy and leave storing to the caller. Edits are tried on
 * the copy, and a refusal hands back the original set with its error. Where the desktop holds the
 * keys, rows are first built as usual and then rewritten as read-only.
 */
#include "ShortcutDisplay/ShortcutPanel.h"

#include "ShortcutDisplay/ShortcutList.h"
#include "ShortcutDisplay/ShortcutListCopy.h"
#include "ShortcutDisplay/TalkKey.h"
#include "Text/BidiText.h"

namespace zorvi::ShortcutPanel {

namespace {

ShortcutPanelRow actionRow(const ShortcutSet& set, ShortcutAction action, Lang lang)
{
    const std::vector<KeyChord>& chords = set.chords(action);
    ShortcutPanelRow row {{action}, ShortcutList::title({action}, lang)};
    if (action == ShortcutAction::handsFree) {
        // This combo carries no chord, since the key belongs to push to talk and cannot be removed
        // from here. It still makes combos non-empty, so the first chord of hands-free itself
        // becomes removable.
        if (auto talk = ShortcutList::talkComboForHandsFree(set, lang))
            row.combos.push_back({std::move(*talk)});
    }
    for (const KeyChord& chord : chords) {
        // A row keeps its first chord; only press-Enter may end up with none.
        const bool removable = !row.combos.empty() || action == ShortcutAction::pressEnter;
        row.combos.push_back({ShortcutList::caps(chord, lang), chord, removable});
    }
    // The limit is compared with the action's own chords, not the combos shown, so the borrowed
    // talk combo uses up no binding.
    row.canAdd = static_cast<int>(chords.size()) < ShortcutActions::maxBindings(action);
    return row;
}

ShortcutPanelRow customRow(const ShortcutSet& set, const ShortcutPanelTransform& transform, Lang lang)
{
    ShortcutPanelRow row {{ShortcutRowTarget::Custom {transform.id}},
        lang == Lang::ar ? BidiText::isolate(transform.name) : transform.name};
    const std::optional<KeyChord> bound = set.customChord(transform.id);
    if (bound)
        row.combos.push_back({ShortcutList::caps(*bound, lang), bound, true});
    // A custom transform holds at most one chord, so adding is offered only while it has none.
    // That chord is always removable.
    row.canAdd = !bound;
    return row;
}

// A row as it stands where the desktop holds the keys: the desktop's key for an
// action it carries (in the words the status line and home page use while it
// names none), and for any other action the note that nothing hears it.
ShortcutPanelRow desktopRow(ShortcutPanelRow row, const ShortcutSet& set, const DesktopKeys& desktop, Lang lang)
{
    // Only the target and title survive from the ordinary row; chords of the set are not what the
    // desktop listens to.
    row.combos.clear();
    row.canEdit = false;
    row.canAdd = false;
    const auto* action = std::get_if<ShortcutAction>(&row.target.value);
    // Custom rows and the grouped transforms row hold no single action, so they take the note as
    // well.
    if (!action || !DesktopKeys::carries(*action)) {
        row.note = ShortcutListCopy::notHeardHere(lang);
        return row;
    }
    const TalkKey key = TalkKey::of(set, desktop, *action);
    if (const std::vector<std::string> caps = key.caps(); !caps.empty()) {
        row.combos.push_back({ShortcutList::convertedCaps(caps, lang)});
        return row;
    }
    // With the desktop given, spoken falls back to a phrase when no key is named: "your desktop's
    // talk key" becomes "Your desktop's talk key". Arabic text does not begin with a byte in a to
    // z and stays unchanged.
    row.note = key.spoken(lang);
    // The home page's wording runs inside a sentence; alone in a row it starts one.
    if (!row.note.empty() && row.note.front() >= 'a' && row.note.front() <= 'z')
        row.note.front() = static_cast<char>(row.note.front() - 'a' + 'A');
    return row;
}

// Transforms 1–5 take the recorded modifiers on their own digits, all or none.
Applied applyToTransforms(const std::set<Modifier>& modifiers, const ShortcutSet& set)
{
    // Slots are changed one by one in this copy, so each check sees the new chords of the slots
    // before it. If slot 4 is refused, the changes to slots 1 to 3 are dropped with the copy.
    ShortcutSet changed = set;
    for (std::size_t slot = 0; slot < ShortcutList::transformActions.size(); ++slot) {
        const ShortcutAction action = ShortcutList::transformActions[slot];
        const KeyChord chord {modifiers, ShortcutList::digitKeyCodes[slot], std::nullopt};
        const std::vector<KeyChord>& chords = changed.chords(action);
        std::optional<ShortcutError> error;
        if (chords.empty()) {
            error = changed.add(chord, action);
        } else {
            // Only the slot's first chord is replaced, and it is named in the check as the one
            // giving way. Further chords of the slot stay, in which case the rows remain separate.
            error = changed.check(chord, action, chords.front());
            if (!error)
                changed.bindings[action].front() = chord;
        }
        if (error)
            return {set, error};
    }
    return {changed};
}

} // namespace

std::vector<ShortcutPanelRow> rows(const ShortcutSet& set, const std::vector<ShortcutPanelTransform>& transforms,
    Lang lang, const std::optional<DesktopKeys>& desktop)
{
    std::vector<ShortcutPanelRow> rows;
    // Press Enter is listed even without a chord, unlike in ShortcutList::rows, so that one can be
    // added here.
    for (ShortcutAction action : {ShortcutAction::pushToTalk, ShortcutAction::handsFree, ShortcutAction::command,
             ShortcutAction::pasteLast, ShortcutAction::copyLast, ShortcutAction::cancel, ShortcutAction::pressEnter})
        rows.push_back(actionRow(set, action, lang));
    if (auto shared = ShortcutList::sharedTransformModifiers(set)) {
        // The combo has no chord and cannot be removed; the row can be edited but not added to, as
        // the five bindings change together.
        rows.push_back(
            {{ShortcutRowTarget::Transforms {}}, ShortcutList::title({ShortcutListItem::Transforms {}}, lang),
                {{ShortcutList::sharedTransformCaps(*shared, lang)}}, true, false});
    } else {
        for (ShortcutAction action : ShortcutList::transformActions)
            rows.push_back(actionRow(set, action, lang));
    }
    for (const ShortcutPanelTransform& transform : transforms)
        rows.push_back(customRow(set, transform, lang));
    rows.push_back(actionRow(set, ShortcutAction::viewChanges, lang));
    if (desktop) {
        for (ShortcutPanelRow& row : rows)
            row = desktopRow(std::move(row), set, *desktop, lang);
    }
    return rows;
}

std::vector<std::string> pressedCaps(const KeyChord& chord, Lang lang)
{
    return ShortcutList::caps(chord, lang);
}

bool alternativeOn(const ShortcutSet& set, FnKey fnKey)
{
    // Giving the preset this set's own custom transforms before comparing leaves only the action
    // chords to decide the result.
    return set == ShortcutSet::alternativePreset(fnKey).keepingCustom(set);
}

ShortcutSet alternative(AlternativeKeys keys, const ShortcutSet& from, FnKey fnKey)
{
    // Turning the alternative keys off goes to the defaults, not to the chords in use before; only
    // custom transforms are taken from the given set.
    const ShortcutSet preset
        = keys == AlternativeKeys::on ? ShortcutSet::alternativePreset(fnKey) : ShortcutSet::defaults();
    return preset.keepingCustom(from);
}

Applied apply(const KeyChord& chord, const ShortcutRowTarget& target, const std::optional<KeyChord>& replacing,
    const ShortcutSet& set)
{
    // The recorded key is dropped and only the modifiers count: Ctrl+Alt+X on this row gives
    // Ctrl+Alt+1 to Ctrl+Alt+5.
    if (std::holds_alternative<ShortcutRowTarget::Transforms>(target.value))
        return applyToTransforms(chord.modifiers, set);
    ShortcutSet changed = set;
    std::optional<ShortcutError> error;
    if (const auto* custom = std::get_if<ShortcutRowTarget::Custom>(&target.value)) {
        // The id alone says what to overwrite, so replacing plays no part for a custom transform.
        error = changed.setCustom(chord, custom->id);
    } else {
        const ShortcutAction action = std::get<ShortcutAction>(target.value);
        error = replacing ? changed.replace(*replacing, chord, action) : changed.add(chord, action);
    }
    if (error)
        return {set, error};
    return {changed};
}

ShortcutSet remove(const KeyChord& chord, const ShortcutRowTarget& target, const ShortcutSet& set)
{
    ShortcutSet changed = set;
    if (const auto* action = std::get_if<ShortcutAction>(&target.value)) {
        changed.remove(chord, *action);
    } else if (const auto* custom = std::get_if<ShortcutRowTarget::Custom>(&target.value)) {
        // The binding goes only if it still equals the given chord, so a request for an outdated
        // chord changes nothing. A grouped transforms target matches neither branch and returns
        // the set unchanged.
        if (changed.customChord(custom->id) == chord)
            changed.removeCustom(custom->id);
    }
    return changed;
}

} // namespace zorvi::ShortcutPanel
