/*
 * Checks how a set of shortcuts becomes readable text in English and Arabic: rows of key caps, row
 * titles, spoken chord names and the hints about the talk key. Most tests start from the default
 * set, replace some bindings and build the text again. Two rules link the rows: the five
 * transforms fold into one row when their chords line up, and the talk key can also appear in the
 * hands-free row.
 */
#include "../Shortcuts/Chords.h"
#include "ShortcutDisplay/ShortcutLabel.h"
#include "ShortcutDisplay/ShortcutList.h"
#include "ShortcutDisplay/TalkKey.h"
#include "Shortcuts/ShortcutSet.h"
#include "TestSupport/BidiMarks.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using namespace testing_chords;
using A = ShortcutAction;
using Caps = std::vector<std::string>;

using fixtures::fsi;
using fixtures::lri;
using fixtures::pdi;

// Each inner list holds the caps pressed together; the outer list holds the alternatives.
ShortcutListRow row(A action, std::vector<Caps> combos)
{
    return {{action}, std::move(combos)};
}

TEST(ShortcutList, TheDefaultRowsInEnglish)
{
    // The hands-free row begins with the push-to-talk key before its own chord. Command keeps its
    // row without a combo, whereas press-enter has no row here.
    const std::vector<ShortcutListRow> expected {
        row(A::pushToTalk, {{"Alt Right"}}),
        row(A::handsFree, {{"Alt Right"}, {"Ctrl Right", "Alt Right"}}),
        row(A::command, {}),
        row(A::pasteLast, {{"Ctrl", "Super", "V"}}),
        row(A::copyLast, {{"Ctrl", "Super", "C"}}),
        row(A::cancel, {{"esc"}}),
        {{ShortcutListItem::Transforms {}}, {{"Ctrl", "Alt", "1…5"}}},
        row(A::viewChanges, {{"Ctrl", "Alt", "O"}}),
    };
    EXPECT_EQ(ShortcutList::rows(ShortcutSet::defaults(), Lang::en), expected);
}

TEST(ShortcutList, ArabicCapsNameTheSideInArabicAndStayLeftToRight)
{
    const std::vector<ShortcutListRow> rows = ShortcutList::rows(ShortcutSet::defaults(), Lang::ar);
    EXPECT_EQ(rows.front().combos, std::vector<Caps> {{lri + "Alt اليمين" + pdi}});
    // Each cap gets its own isolate, so the caps can be laid out separately without losing their
    // marks. The cap shows an ellipsis between the digits, the title a dash.
    EXPECT_EQ(rows[6].combos, (std::vector<Caps> {{lri + "Ctrl" + pdi, lri + "Alt" + pdi, lri + "1…5" + pdi}}));
    EXPECT_EQ(ShortcutList::title(rows[6].item, Lang::ar), "التحويلات " + lri + "1–5" + pdi);
}

TEST(ShortcutList, TheTransformsShareARowOnlyOnTheirOwnDigits)
{
    const ShortcutSet defaults = ShortcutSet::defaults();
    EXPECT_EQ(ShortcutList::sharedTransformModifiers(defaults), (std::set {M::leftControl, M::leftAlt}));

    // Three ways to break the shared row: one transform on a key other than its own digit, one
    // with an extra chord, and all five on their digits but without modifiers.
    ShortcutSet moved = defaults;
    moved.bindings[A::transform3] = {chord({M::leftControl, M::leftAlt}, 7)};
    ShortcutSet second = defaults;
    second.bindings[A::transform2].push_back(chord({M::rightShift}, keyA));
    ShortcutSet bare = defaults;
    for (std::size_t slot = 0; slot < 5; ++slot)
        bare.bindings[ShortcutList::transformActions[slot]] = {chord({}, ShortcutList::digitKeyCodes[slot])};
    for (const ShortcutSet& set : {moved, second, bare}) {
        EXPECT_EQ(ShortcutList::sharedTransformModifiers(set), std::nullopt);
        const std::vector<ShortcutListRow> rows = ShortcutList::rows(set, Lang::en);
        // Eight default rows less the shared one plus five single ones make 12, with transforms 1
        // to 5 at indexes 6 to 10.
        ASSERT_EQ(rows.size(), 12u);
        EXPECT_EQ(rows[6].item, ShortcutListItem {A::transform1});
        EXPECT_EQ(ShortcutList::title(rows[10].item, Lang::en), "Transform 5");
        EXPECT_EQ(ShortcutList::title(rows[10].item, Lang::ar), "تحويل 5");
    }
}

TEST(ShortcutList, TheTalkKeyOpensTheHandsFreeRowOnlyWhenItIsOneModifierAlone)
{
    ShortcutSet set = ShortcutSet::defaults();
    // With K added the talk key is no longer a lone modifier, so only the hands-free chord
    // remains. Two modifiers together, as in the next binding, do not qualify either.
    set.bindings[A::pushToTalk] = {chord({M::rightAlt}, keyK)};
    EXPECT_EQ(ShortcutList::rows(set, Lang::en)[1].combos, (std::vector<Caps> {{"Ctrl Right", "Alt Right"}}));
    set.bindings[A::pushToTalk] = {chord({M::fn, M::rightAlt})};
    EXPECT_EQ(ShortcutList::rows(set, Lang::en)[1].combos, (std::vector<Caps> {{"Ctrl Right", "Alt Right"}}));
    // Once bound, press-enter gets a row at index 6, ahead of the transforms.
    set.bindings[A::pressEnter] = {chord({M::leftControl}, KeyCode::enter)};
    EXPECT_EQ(ShortcutList::rows(set, Lang::en)[6], row(A::pressEnter, {{"Ctrl", "enter"}}));
    // True because push-to-talk still holds the fn chord set above.
    EXPECT_TRUE(ShortcutList::usesFn(set));
    EXPECT_FALSE(ShortcutList::usesFn(ShortcutSet::defaults()));
}

TEST(ShortcutList, TitlesInBothLanguages)
{
    EXPECT_EQ(ShortcutList::title({A::pushToTalk}, Lang::en), "Push to talk");
    EXPECT_EQ(ShortcutList::title({A::pushToTalk}, Lang::ar), "اضغط مطوّلًا وتحدّث");
    // Only the Latin word is isolated, so its direction does not disturb the Arabic around it.
    EXPECT_EQ(ShortcutList::title({A::pressEnter}, Lang::ar), "اضغط " + fsi + "Enter" + pdi);
    EXPECT_EQ(ShortcutList::title({ShortcutListItem::Transforms {}}, Lang::en), "Transforms 1–5");
    EXPECT_EQ(ShortcutList::title({A::customTransform}, Lang::en), "Custom transform");
    EXPECT_EQ(ShortcutList::title({A::viewChanges}, Lang::ar), "عرض التغييرات");
}

TEST(ShortcutList, TalkTextsNameTheFirstTalkChordAndVanishWithIt)
{
    const TalkKey defaults = TalkKey::of(ShortcutSet::defaults(), std::nullopt);
    EXPECT_EQ(ShortcutList::holdHint(defaults, Lang::en), "Hold Right Alt and talk");
    EXPECT_EQ(
        ShortcutList::holdHint(defaults, Lang::ar), "اضغط مع الاستمرار على " + fsi + "Alt" + pdi + " اليمين وتحدّث");
    EXPECT_EQ(ShortcutList::firstDayLine(defaults, Lang::en),
        "Hold Right Alt, speak, and let go. Your words appear where your cursor is.");
    EXPECT_EQ(ShortcutList::firstDayLine(defaults, Lang::ar),
        "اضغط مع الاستمرار على " + fsi + "Alt" + pdi + " اليمين، تحدّث، ثم اترك الزر. يظهر كلامك مكان المؤشر.");

    ShortcutSet silentSet = ShortcutSet::defaults();
    // With no talk chord the hint is empty, and the first-day line loses its opening sentence but
    // keeps the one about the cursor, so neither names a missing key.
    silentSet.bindings[A::pushToTalk] = {};
    const TalkKey silent = TalkKey::of(silentSet, std::nullopt);
    EXPECT_EQ(ShortcutList::holdHint(silent, Lang::en), "");
    EXPECT_EQ(ShortcutList::firstDayLine(silent, Lang::en), "Your words appear where your cursor is.");
    EXPECT_EQ(ShortcutList::firstDayLine(silent, Lang::ar), "يظهر كلامك مكان المؤشر.");
    EXPECT_TRUE(silent.caps().empty());
}

TEST(ShortcutLabel, SpokenNamesPutTheSideFirstInEnglishAndAfterInArabic)
{
    // Shift comes first although Super is listed first in the chord: names follow a fixed order.
    // Left-hand modifiers, as in the next check, are named without a side.
    EXPECT_EQ(ShortcutLabel::spoken(chord({M::rightSuper, M::rightShift}), Lang::en), "Right Shift + Right Super");
    EXPECT_EQ(ShortcutLabel::spoken(chord({M::leftControl, M::leftAlt}, KeyCode::digit1), Lang::en), "Ctrl + Alt + 1");
    EXPECT_EQ(ShortcutLabel::spoken(chord({M::capsLock, M::leftShift}, std::nullopt, 4), Lang::ar),
        fsi + "caps lock" + pdi + " + " + fsi + "Shift" + pdi + " + " + fsi + "Mouse 4" + pdi);
    EXPECT_EQ(ShortcutLabel::spoken(chord({M::rightControl}, KeyCode::space), Lang::ar),
        fsi + "Ctrl" + pdi + " اليمين + " + fsi + "Space" + pdi);

    ShortcutSet set = ShortcutSet::defaults();
    // With several talk chords the first in the list is named, not the one most like the default.
    set.bindings[A::pushToTalk] = {chord({M::fn}), chord({M::rightAlt})};
    EXPECT_EQ(ShortcutLabel::talk(set, Lang::en), "fn");
    set.bindings[A::pushToTalk] = {};
    EXPECT_EQ(ShortcutLabel::talk(set, Lang::ar), "");
}

} // namespace
} // namespace zorvi
