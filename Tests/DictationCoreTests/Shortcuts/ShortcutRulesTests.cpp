/*
 * Checks which chords a ShortcutSet accepts and how it changes when they are added, replaced,
 * removed, merged or cleaned up. The editing calls answer with an optional error, where empty
 * means accepted, and a refusal leaves the set as it was. Three kinds of check are told apart:
 * rules on the chord itself, the capacity of an action's list, and use elsewhere in the set. Tests
 * that need a state those calls would refuse write bindings or custom directly. The last tests
 * cover the cap names, the key code translation and the left and right sides of modifiers that the
 * rules build on.
 */
#include "Chords.h"
#include "Shortcuts/KeyCaps.h"
#include "Shortcuts/ShortcutSet.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using namespace testing_chords;
using A = ShortcutAction;

namespace E {
// Carries the name of the refused cap or button, so an expectation fixes which part of the chord
// was blamed and not just that it was refused.
ShortcutError notAllowed(std::string name)
{
    return ShortcutNotAllowed {std::move(name)};
}
// Carries the action whose list is full.
ShortcutError tooManyBindings(ShortcutAction action)
{
    return ShortcutTooManyBindings {action};
}
const ShortcutError inUse {ShortcutInUse {}};
const ShortcutError tooManyKeys {ShortcutTooManyKeys {}};
const ShortcutError needsModifier {ShortcutNeedsModifier {}};
const ShortcutError leftAndRight {ShortcutLeftAndRight {}};
} // namespace E

// One chord judged for one action. An empty expected value means the chord is allowed, and what is
// printed when the case fails.
struct RuleCase {
    const char* what;
    KeyChord chord;
    ShortcutAction action;
    std::optional<ShortcutError> expected;
};

// A chord can break several rules, and only the first one is reported. Both Supers with Left Shift
// and K break two: four parts are over the limit, and a left and right pair is refused. The count
// is tested first, so the answer is tooManyKeys; without Shift the three parts pass the count and
// leftAndRight is reported.
TEST(ShortcutRules, FirstMatchingRuleDecides)
{
    // Caps lock does not count as a modifier for a key, so caps lock with A is refused like A
    // alone. On its own it may only start talking or hands-free. Right Alt or fn may stand alone,
    // while Left Alt needs a partner such as Left Ctrl. Escape alone belongs to cancel, but with
    // Ctrl other actions may use it. Mouse 4 works alone, buttons 2 and 11 are refused, and a key
    // together with a button is refused under the button's name.
    const std::vector<RuleCase> cases {
        {"right Alt alone", chord({M::rightAlt}), A::pushToTalk, std::nullopt},
        {"fn alone", chord({M::fn}), A::pushToTalk, std::nullopt},
        {"caps lock alone to talk", chord({M::capsLock}), A::pushToTalk, std::nullopt},
        {"caps lock alone hands-free", chord({M::capsLock}), A::handsFree, std::nullopt},
        {"caps lock alone elsewhere", chord({M::capsLock}), A::pasteLast, E::notAllowed("caps lock")},
        {"left Alt alone", chord({M::leftAlt}), A::pushToTalk, E::needsModifier},
        {"left Ctrl + left Alt", chord({M::leftControl, M::leftAlt}), A::pushToTalk, std::nullopt},
        {"a key alone", chord({}, keyA), A::pasteLast, E::needsModifier},
        {"a key with caps lock only", chord({M::capsLock}, keyA), A::pasteLast, E::needsModifier},
        {"left Shift + key", chord({M::leftShift}, keyA), A::pasteLast, std::nullopt},
        {"Escape alone to cancel", chord({}, KeyCode::escape), A::cancel, std::nullopt},
        {"Escape alone elsewhere", chord({}, KeyCode::escape), A::pasteLast, E::notAllowed("esc")},
        {"Ctrl + Escape", chord({M::leftControl}, KeyCode::escape), A::pasteLast, std::nullopt},
        {"both Supers", chord({M::leftSuper, M::rightSuper}, keyK), A::pasteLast, E::leftAndRight},
        {"four parts, counted first", chord({M::leftSuper, M::rightSuper, M::leftShift}, keyK), A::pasteLast,
            E::tooManyKeys},
        {"nothing at all", chord({}), A::pushToTalk, E::needsModifier},
        {"mouse 4 alone", chord({}, std::nullopt, 4), A::pasteLast, std::nullopt},
        {"right click", chord({}, std::nullopt, 2), A::pasteLast, E::notAllowed("Right click")},
        {"mouse 11", chord({}, std::nullopt, 11), A::pasteLast, E::notAllowed("Mouse 11")},
        {"key and button", chord({M::leftShift}, keyA, 4), A::pasteLast, E::notAllowed("Mouse 4")},
        {"caps lock and fn", chord({M::capsLock, M::fn}), A::pasteLast, std::nullopt},
    };
    // ruleError needs no set: it looks only at the chord and the action, so capacity and use by
    // others play no part here.
    for (const RuleCase& rule : cases)
        EXPECT_EQ(ShortcutSet::ruleError(rule.chord, rule.action), rule.expected) << rule.what;
}

TEST(ShortcutRules, CapacityComesBeforeUseAndEveryRefusalLeavesTheSetAlone)
{
    ShortcutSet set = ShortcutSet::defaults();
    // The defaults give pasteLast one chord, so these three fill it to its limit of four.
    for (int key : {KeyCode::digit1, KeyCode::digit2, KeyCode::digit3})
        ASSERT_EQ(set.add(chord({M::rightShift}, key), A::pasteLast), std::nullopt);
    // Kept to undo the successful add to copyLast further down.
    const ShortcutSet full = set;
    // This chord is free and obeys the rules, so only the full list can refuse it.
    EXPECT_EQ(set.add(chord({M::rightShift}, keyA), A::pasteLast), E::tooManyBindings(A::pasteLast));
    // Cancel holds a single chord, and the default Escape already takes that place.
    EXPECT_EQ(set.add(chord({M::leftControl}, KeyCode::escape), A::cancel), E::tooManyBindings(A::cancel));
    EXPECT_EQ(set.add(chord({M::leftControl}, keyA), A::copyLast), std::nullopt);
    set = full;
    // The target action's own list counts as in use.
    EXPECT_EQ(set.add(chord({M::leftControl, M::leftSuper}, KeyCode::c), A::copyLast), E::inUse);
    EXPECT_EQ(set.add(chord({M::leftControl, M::leftAlt}, KeyCode::digit1), A::copyLast), E::inUse);
    ASSERT_EQ(set.setCustom(chord({M::rightShift}, keyZ), "t1"), std::nullopt);
    // Taken after the custom chord went in, so the comparison at the end covers custom chords as
    // well as bindings.
    const ShortcutSet before = set;
    // Custom chords block actions too, not only the other way round.
    EXPECT_EQ(set.add(chord({M::rightShift}, keyZ), A::viewChanges), E::inUse);
    EXPECT_EQ(set.add(chord({}, keyA), A::viewChanges), E::needsModifier);
    EXPECT_EQ(set, before);
}

TEST(ShortcutRules, ReplacingKeepsThePlaceAndAMissingOldChordAdds)
{
    ShortcutSet set = ShortcutSet::defaults();
    const KeyChord paste = chord({M::leftControl, M::leftSuper}, KeyCode::v);
    const KeyChord extra = chord({M::rightShift}, keyA);
    ASSERT_EQ(set.add(extra, A::pasteLast), std::nullopt);

    // The place being replaced is left out of the use check; otherwise saving a chord unchanged
    // would be refused as in use by itself.
    EXPECT_EQ(set.replace(paste, paste, A::pasteLast), std::nullopt) << "a chord may keep its own place";
    EXPECT_EQ(set.replace(paste, chord({M::rightShift}, keyK), A::pasteLast), std::nullopt);
    // The new chord takes the first place, where the old one was, and extra stays second.
    EXPECT_EQ(set.chords(A::pasteLast), (std::vector {chord({M::rightShift}, keyK), extra}));

    // The first replacement already took paste out of the list, so this call falls back to adding
    // and puts the chord at the end.
    EXPECT_EQ(set.replace(paste, chord({M::rightShift}, keyZ), A::pasteLast), std::nullopt);
    EXPECT_EQ(set.chords(A::pasteLast).back(), chord({M::rightShift}, keyZ)) << "old chord absent: added";

    ShortcutSet cancel = ShortcutSet::defaults();
    EXPECT_EQ(cancel.replace(paste, chord({M::leftControl}, KeyCode::escape), A::cancel), E::tooManyBindings(A::cancel))
        << "adding checks capacity";
    // Escape gives way to Ctrl+Escape, so the list still holds one chord and the limit is not
    // touched.
    EXPECT_EQ(cancel.replace(cancel.chords(A::cancel).front(), chord({M::leftControl}, KeyCode::escape), A::cancel),
        std::nullopt)
        << "a replacement does not";
}

TEST(ShortcutRules, ReplacingAChordByItselfIsRefusedWhenACustomTransformUsesIt)
{
    ShortcutSet set = ShortcutSet::defaults();
    const KeyChord paste = chord({M::leftControl, M::leftSuper}, KeyCode::v);
    set.custom["t1"] = paste; // duplicates between places survive storage
    // Only the replaced place is exempt from the use check. The same chord under t1 is another
    // place, so even an unchanged chord is refused here.
    EXPECT_EQ(set.replace(paste, paste, A::pasteLast), E::inUse);
}

TEST(ShortcutRules, RemovingTakesEveryEqualChordAndKeepsAMissingKeyMissing)
{
    ShortcutSet set;
    const KeyChord paste = chord({M::rightShift}, keyA);
    // Written directly, since add would refuse the second paste as in use.
    set.bindings[A::pasteLast] = {paste, chord({M::rightShift}, keyK), paste};
    set.remove(paste, A::pasteLast);
    EXPECT_EQ(set.chords(A::pasteLast), std::vector {chord({M::rightShift}, keyK)});
    // Removing from an action without an entry must not create an empty one. An empty list means
    // the user has no chord there, while a missing key is later filled from the defaults.
    set.remove(paste, A::copyLast);
    EXPECT_FALSE(set.bindings.contains(A::copyLast));
}

TEST(ShortcutRules, CustomChordsAreCheckedAgainstActionsAndOtherIds)
{
    ShortcutSet set = ShortcutSet::defaults();
    const KeyChord mine = chord({M::rightShift}, keyA);
    EXPECT_EQ(set.setCustom(chord({M::leftControl, M::leftSuper}, KeyCode::v), "t1"), E::inUse);
    // Custom transforms follow the same rule as ordinary actions: caps lock alone is kept for
    // talking and hands-free.
    EXPECT_EQ(set.setCustom(chord({M::capsLock}), "t1"), E::notAllowed("caps lock"));
    ASSERT_EQ(set.setCustom(mine, "t1"), std::nullopt);
    EXPECT_EQ(set.validateCustom(mine, "t1"), std::nullopt) << "its own id";
    EXPECT_EQ(set.validateCustom(mine, "t2"), E::inUse);
    EXPECT_EQ(set.validate(mine, ShortcutTarget {A::pasteLast, "t2"}), E::inUse) << "the id takes precedence";
    // With neither action nor id, even the rules on the chord are skipped; for any named action a
    // bare A would need a modifier.
    EXPECT_EQ(set.validate(chord({}, keyA), ShortcutTarget {}), std::nullopt) << "no target allows anything";
    // No chord means clear: the entry is erased and not stored empty.
    EXPECT_EQ(set.setCustom(std::nullopt, "t1"), std::nullopt);
    EXPECT_TRUE(set.custom.empty());
}

TEST(ShortcutRules, KeepingCustomTakesIdsInOrderAgainstTheSetBuiltSoFar)
{
    ShortcutSet other;
    other.custom = {{"b", chord({M::rightShift}, keyA)}, {"a", chord({M::rightShift}, keyA)},
        {"c", chord({M::leftControl, M::leftSuper}, KeyCode::v)}, {"d", chord({M::rightShift}, keyK)}};
    // The bindings come from the receiver and the custom chords from the argument. Ids are tried
    // in map order, not in the order written above: a takes Shift+A, b then clashes with a, c
    // clashes with the default paste chord, and d is free.
    const ShortcutSet kept = ShortcutSet::defaults().keepingCustom(other);
    EXPECT_EQ(kept.custom,
        (std::map<std::string, KeyChord> {{"a", chord({M::rightShift}, keyA)}, {"d", chord({M::rightShift}, keyK)}}));
    EXPECT_EQ(kept.bindings, ShortcutSet::defaults().bindings);

    // This overload only filters by id. It drops a, keeps d and ignores an id that is not in the
    // set.
    EXPECT_EQ(kept.keepingCustom(std::set<std::string> {"d", "gone"}).custom,
        (std::map<std::string, KeyChord> {{"d", chord({M::rightShift}, keyK)}}));
}

TEST(ShortcutRules, SanitisingDropsRuleBreakersAndCutsListsButKeepsDuplicates)
{
    ShortcutSet set;
    std::vector<KeyChord> six;
    // All six chords obey the rules, so the cut to the first four comes from the limit alone.
    for (int key : {KeyCode::digit1, KeyCode::digit2, KeyCode::digit3, KeyCode::digit4, KeyCode::digit5, keyA})
        six.push_back(chord({M::rightShift}, key));
    set.bindings[A::transform1] = six;
    // Left Alt alone breaks a rule and goes, while Right Alt behind it stays and moves up. The
    // same Right Alt under pasteLast survives too, because sanitising does not compare places with
    // one another.
    set.bindings[A::pushToTalk] = {chord({M::leftAlt}), chord({M::rightAlt})};
    set.bindings[A::pasteLast] = {chord({M::rightAlt})};
    // Cancel has room for one chord, so the first is kept and the second cut.
    set.bindings[A::cancel] = {chord({}, KeyCode::escape), chord({M::leftShift}, KeyCode::escape)};
    set.custom = {{"ok", chord({M::rightShift}, keyK)}, {"bad", chord({M::capsLock})}};

    const ShortcutSet clean = set.sanitized();
    EXPECT_EQ(clean.chords(A::transform1), std::vector(six.begin(), six.begin() + 4));
    EXPECT_EQ(clean.chords(A::pushToTalk), std::vector {chord({M::rightAlt})});
    EXPECT_EQ(clean.chords(A::pasteLast), std::vector {chord({M::rightAlt})}) << "duplicate kept";
    EXPECT_EQ(clean.chords(A::cancel), std::vector {chord({}, KeyCode::escape)});
    EXPECT_EQ(clean.custom, (std::map<std::string, KeyChord> {{"ok", chord({M::rightShift}, keyK)}}));
}

TEST(ShortcutRules, FillingTakesOnlyMissingKeys)
{
    ShortcutSet set;
    // Present but empty: the action was unbound on purpose, so filling must not bring the default
    // back.
    set.bindings[A::pushToTalk] = {};
    ShortcutSet filled = set.fillingMissing(ShortcutSet::defaults());
    EXPECT_TRUE(filled.chords(A::pushToTalk).empty());
    EXPECT_EQ(filled.chords(A::cancel), std::vector {chord({}, KeyCode::escape)});
    // The empty push-to-talk entry counts as well; the other twelve keys come from the defaults.
    EXPECT_EQ(filled.bindings.size(), 13u);

    set.bindings.erase(A::pushToTalk);
    EXPECT_EQ(set.fillingMissing(ShortcutSet::defaults()).chords(A::pushToTalk), std::vector {chord({M::rightAlt})});
    // Filling from an empty set still creates an entry with an empty list; at would throw if the
    // key were missing.
    EXPECT_TRUE(set.fillingMissing(ShortcutSet {}).bindings.at(A::pushToTalk).empty());
}

TEST(ShortcutRules, PresetsBindTalkAndHandsFreeToOneModifierSet)
{
    const ShortcutSet defaults = ShortcutSet::defaults();
    // action looks a chord up in reverse and answers with nothing when no action has it.
    EXPECT_EQ(defaults.action(chord({M::rightAlt, M::rightControl})), A::handsFree);
    EXPECT_EQ(defaults.action(chord({M::rightAlt}, KeyCode::space)), std::nullopt)
        << "Alt+Space is the window menu, AltGr+Space a typed space";
    EXPECT_EQ(defaults.action(chord({M::leftControl, M::leftAlt}, KeyCode::o)), A::viewChanges);
    EXPECT_EQ(defaults.action(chord({M::leftControl, M::leftAlt}, KeyCode::digit5)), A::transform5);
    EXPECT_EQ(defaults.action(chord({M::rightShift}, keyA)), std::nullopt);

    const ShortcutSet withFn = ShortcutSet::alternativePreset(FnKey::present);
    EXPECT_EQ(withFn.chords(A::pushToTalk), std::vector {chord({M::fn})});
    EXPECT_EQ(withFn.chords(A::handsFree), std::vector {chord({M::fn}, KeyCode::space)});
    // The expectations below describe a keyboard without an fn key, so they hold when hasFnKey
    // reports that.
    const ShortcutSet withoutFn = ShortcutSet::alternativePreset(KeyboardInfo::hasFnKey());
    EXPECT_EQ(withoutFn.chords(A::pushToTalk), std::vector {chord({M::leftControl, M::leftAlt})});
    EXPECT_EQ(withoutFn.chords(A::pasteLast), defaults.chords(A::pasteLast));
    // sanitized drops what breaks a rule and cuts lists that are too long, so an unchanged preset
    // shows that it contains neither.
    for (const ShortcutSet& preset : {defaults, withFn, withoutFn})
        EXPECT_EQ(preset.sanitized(), preset) << "every preset chord obeys the rules";
}

TEST(KeyChordCaps, ModifiersInCapOrderThenKeyThenButton)
{
    // Left-hand modifiers are named without a side and right-hand ones get the word Right. The
    // caps follow a fixed order, whatever order the chord was written in.
    const KeyChord mixed = chord({M::leftShift, M::capsLock, M::rightSuper, M::fn}, keyA);
    EXPECT_EQ(mixed.caps(), (std::vector<std::string> {"caps lock", "fn", "Shift", "Super Right", "A"}));
    // Four modifiers and one key. Counting works on chords that the rules would refuse for their
    // size.
    EXPECT_EQ(mixed.keyCount(), 5);
    EXPECT_EQ(chord({M::rightControl, M::leftAlt}, std::nullopt, 3).description(), "Ctrl Right+Alt+Middle click");
    // A key code without a name falls back to its number, so the chord can still be shown.
    EXPECT_EQ(chord({}, 200).caps(), std::vector<std::string> {"Key 200"});
    EXPECT_EQ(chord({}, std::nullopt, 1).caps(), std::vector<std::string> {"Left click"});
}

TEST(KeyCaps, TranslatesTheOriginalVirtualCodesToEvdev)
{
    // Each pair is the original code and the evdev code expected for it. Zero is a valid original
    // code, the one for A, so it cannot stand for an unknown key; a code without a counterpart
    // gives an empty result instead.
    const std::vector<std::pair<int, int>> pairs {{0, keyA}, {40, keyK}, {49, KeyCode::space}, {53, KeyCode::escape},
        {36, KeyCode::enter}, {9, KeyCode::v}, {23, KeyCode::digit5}, {22, 7}, {51, 14}, {117, 111}, {122, 59},
        {111, 88}, {126, 103}};
    for (const auto& [original, evdev] : pairs)
        EXPECT_EQ(KeyCaps::fromVirtualKeyCode(original), evdev) << original;
    EXPECT_EQ(KeyCaps::fromVirtualKeyCode(52), std::nullopt);
    EXPECT_EQ(KeyCaps::name(KeyCode::enter), "enter");
    EXPECT_EQ(KeyCaps::name(14), "backspace");
}

TEST(Modifiers, KeyCodesSidesAndCoverage)
{
    // Each modifier must survive the trip to its key code and back, since the matcher only ever
    // sees key codes.
    for (Modifier modifier : rawCases<Modifier>())
        EXPECT_EQ(Modifiers::fromKeyCode(Modifiers::keyCode(modifier)), modifier) << toRaw(modifier);
    EXPECT_EQ(Modifiers::fromKeyCode(KeyCode::rightAlt), M::rightAlt);
    EXPECT_EQ(Modifiers::fromKeyCode(keyA), std::nullopt);
    EXPECT_EQ(Modifiers::otherSide(M::rightShift), M::leftShift);
    EXPECT_EQ(Modifiers::otherSide(M::fn), std::nullopt);

    using Modifiers::Extras;
    // The first argument of covers is what the chord asks for, the second what is held. A
    // left-hand modifier accepts either side and a right-hand one only its own, and allowing
    // extras loosens the count but never the side.
    const std::set<Modifier> leftPair {M::leftControl, M::leftSuper};
    EXPECT_TRUE(Modifiers::covers(leftPair, {M::rightControl, M::rightSuper}, Extras::refused));
    EXPECT_TRUE(Modifiers::covers(leftPair, {M::leftControl, M::rightSuper}, Extras::refused));
    EXPECT_FALSE(Modifiers::covers(leftPair, {M::leftControl, M::leftSuper, M::leftShift}, Extras::refused));
    EXPECT_TRUE(Modifiers::covers(leftPair, {M::leftControl, M::leftSuper, M::leftShift}, Extras::allowed));
    EXPECT_FALSE(Modifiers::covers({M::rightControl}, {M::leftControl}, Extras::allowed));
}

} // namespace
} // namespace zorvi
