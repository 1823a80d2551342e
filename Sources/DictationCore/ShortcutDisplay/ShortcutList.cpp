/*
 * Turns a shortcut set into read-only rows, and a talk key into the sentences that mention it.
 * Rows are built from the set's chords through caps, which passes them to convertedCaps for the
 * Arabic form; title names a row separately from its item. The two helpers
 * sharedTransformModifiers and talkComboForHandsFree decide when a row departs from one action
 * with its own chords.
 */
#include "ShortcutDisplay/ShortcutList.h"

#include "ShortcutDisplay/ShortcutLabel.h"
#include "ShortcutDisplay/TalkKey.h"
#include "Shortcuts/ShortcutSet.h"
#include "Text/BidiText.h"

#include <algorithm>

namespace zorvi::ShortcutList {

namespace {

std::string withoutSide(std::string cap, std::string_view replacement)
{
    const std::string_view side = " Right";
    // The search resumes after the inserted text, so a replacement is never scanned again.
    for (std::size_t at = cap.find(side); at != std::string::npos; at = cap.find(side, at + replacement.size()))
        cap.replace(at, side.size(), replacement);
    return cap;
}

std::string text(Lang lang, std::string_view english, std::string_view arabic)
{
    return std::string(lang == Lang::ar ? arabic : english);
}

void addCombos(std::vector<std::vector<std::string>>& combos, const std::vector<KeyChord>& chords, Lang lang)
{
    for (const KeyChord& chord : chords)
        combos.push_back(caps(chord, lang));
}

ShortcutListRow actionRow(const ShortcutSet& set, ShortcutAction action, Lang lang)
{
    ShortcutListRow row {{action}};
    addCombos(row.combos, set.chords(action), lang);
    return row;
}

} // namespace

std::vector<std::string> convertedCaps(const std::vector<std::string>& caps, Lang lang)
{
    // English caps keep their " Right" suffix here. In Arabic "Alt Right" becomes "Alt" with the
    // Arabic side word, and the whole cap is isolated left to right.
    if (lang == Lang::en)
        return caps;
    std::vector<std::string> converted;
    for (const std::string& cap : caps)
        converted.push_back(BidiText::isolateLTR(withoutSide(cap, " اليمين")));
    return converted;
}

std::vector<std::string> caps(const KeyChord& chord, Lang lang)
{
    return convertedCaps(chord.caps(), lang);
}

// The first transform supplies the candidate modifiers and every slot is then compared with them.
// With Ctrl+Alt on digits 1 to 5 the result is Ctrl and Alt; a second chord on any slot, or slot 3
// on another key, gives nothing.
std::optional<std::set<Modifier>> sharedTransformModifiers(const ShortcutSet& set)
{
    const std::vector<KeyChord>& first = set.chords(transformActions.front());
    if (first.size() != 1)
        return std::nullopt;
    const std::set<Modifier> shared = first.front().modifiers;
    // Slot 0 is compared too, because only its modifiers have been read so far and its key must
    // still be digit 1.
    for (std::size_t slot = 0; slot < transformActions.size(); ++slot) {
        const std::vector<KeyChord>& chords = set.chords(transformActions[slot]);
        if (chords.size() != 1 || chords.front() != KeyChord {shared, digitKeyCodes[slot], std::nullopt})
            return std::nullopt;
    }
    // Bare digits pass the loop, but there would be no modifier cap to show before "1…5".
    if (shared.empty())
        return std::nullopt;
    return shared;
}

std::vector<std::string> sharedTransformCaps(const std::set<Modifier>& modifiers, Lang lang)
{
    // A chord without key or button yields just the modifier caps, in the same form as other
    // chords, before the range is added.
    std::vector<std::string> shown = KeyChord {modifiers, std::nullopt, std::nullopt}.caps();
    shown.emplace_back("1…5");
    return convertedCaps(shown, lang);
}

std::optional<std::vector<std::string>> talkComboForHandsFree(const ShortcutSet& set, Lang lang)
{
    const std::vector<KeyChord>& talk = set.chords(ShortcutAction::pushToTalk);
    // Only the first talk chord counts. Right Alt alone qualifies; Ctrl+Alt has two modifiers and
    // Ctrl+1 has a key, so neither does.
    if (talk.empty() || !talk.front().isModifierOnly() || talk.front().modifiers.size() != 1)
        return std::nullopt;
    return caps(talk.front(), lang);
}

std::vector<ShortcutListRow> rows(const ShortcutSet& set, Lang lang)
{
    std::vector<ShortcutListRow> rows {actionRow(set, ShortcutAction::pushToTalk, lang)};
    ShortcutListRow handsFree {{ShortcutAction::handsFree}};
    // The borrowed talk combo goes in before the action's own chords, so it opens the row.
    if (auto talk = talkComboForHandsFree(set, lang))
        handsFree.combos.push_back(std::move(*talk));
    addCombos(handsFree.combos, set.chords(ShortcutAction::handsFree), lang);
    rows.push_back(std::move(handsFree));
    for (ShortcutAction action :
        {ShortcutAction::command, ShortcutAction::pasteLast, ShortcutAction::copyLast, ShortcutAction::cancel})
        rows.push_back(actionRow(set, action, lang));
    // Press Enter gets a row only when it has a chord; the other actions keep theirs with empty
    // combos.
    if (!set.chords(ShortcutAction::pressEnter).empty())
        rows.push_back(actionRow(set, ShortcutAction::pressEnter, lang));
    if (auto shared = sharedTransformModifiers(set)) {
        rows.push_back({{ShortcutListItem::Transforms {}}, {sharedTransformCaps(*shared, lang)}});
    } else {
        for (ShortcutAction action : transformActions)
            rows.push_back(actionRow(set, action, lang));
    }
    rows.push_back(actionRow(set, ShortcutAction::viewChanges, lang));
    return rows;
}

std::string title(const ShortcutListItem& item, Lang lang)
{
    if (std::holds_alternative<ShortcutListItem::Transforms>(item.value))
        return text(lang, "Transforms 1–5", "التحويلات " + BidiText::isolateLTR("1–5"));
    const ShortcutAction action = std::get<ShortcutAction>(item.value);
    // Transforms are looked up before the switch, which has no case for them and would give them
    // the default title. The position gives the number: index 2 becomes "Transform 3".
    const auto slot = std::find(transformActions.begin(), transformActions.end(), action);
    if (slot != transformActions.end()) {
        const std::string number = std::to_string(slot - transformActions.begin() + 1);
        return text(lang, "Transform " + number, "تحويل " + number);
    }
    switch (action) {
    case ShortcutAction::pushToTalk:
        return text(lang, "Push to talk", "اضغط مطوّلًا وتحدّث");
    case ShortcutAction::handsFree:
        return text(lang, "Hands-free", "بدون يدين");
    case ShortcutAction::command:
        return text(lang, "Command key", "مفتاح التعديل");
    case ShortcutAction::pasteLast:
        return text(lang, "Paste last transcript", "الصق آخر إملاء");
    case ShortcutAction::copyLast:
        return text(lang, "Copy last transcript", "انسخ آخر إملاء");
    case ShortcutAction::cancel:
        return text(lang, "Cancel", "إلغاء");
    case ShortcutAction::pressEnter:
        return text(lang, "Press Enter", "اضغط " + BidiText::isolate("Enter"));
    case ShortcutAction::viewChanges:
        return text(lang, "View changes", "عرض التغييرات");
    default:
        return text(lang, "Custom transform", "تحويل خاص");
    }
}

std::string holdHint(const TalkKey& key, Lang lang)
{
    // An empty spoken name means there is neither a chord nor a desktop holding the key, so no
    // hint is given. A desktop that names no key still yields a phrase that fits the sentence.
    const std::string talk = key.spoken(lang);
    if (talk.empty())
        return {};
    return lang == Lang::ar ? "اضغط مع الاستمرار على " + talk + " وتحدّث" : "Hold " + talk + " and talk";
}

std::string firstDayLine(const TalkKey& key, Lang lang)
{
    const std::string where = text(lang, "Your words appear where your cursor is.", "يظهر كلامك مكان المؤشر.");
    const std::string talk = key.spoken(lang);
    // Without a talk key the line shrinks to where the words appear, so it is never empty, unlike
    // holdHint.
    if (talk.empty())
        return where;
    if (lang == Lang::ar)
        return "اضغط مع الاستمرار على " + talk + "، تحدّث، ثم اترك الزر. " + where;
    return "Hold " + talk + ", speak, and let go. " + where;
}

bool usesFn(const ShortcutSet& set)
{
    // All talk chords are searched, not just the first, and fn counts even when combined with
    // other keys. Chords of other actions are ignored.
    const std::vector<KeyChord>& talk = set.chords(ShortcutAction::pushToTalk);
    return std::any_of(
        talk.begin(), talk.end(), [](const KeyChord& chord) { return chord.modifiers.contains(Modifier::fn); });
}

} // namespace zorvi::ShortcutList
