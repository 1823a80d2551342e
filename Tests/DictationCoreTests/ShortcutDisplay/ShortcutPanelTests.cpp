/*
 * Checks what the shortcut panel shows and what its edits do to a ShortcutSet. The first tests
 * call the ShortcutPanel functions directly: rows turns a set into titled rows of combos, while
 * apply, remove and alternative return a set for the test to compare. The Editing tests then drive
 * ShortcutEditor, which reads the current set through one callback and hands a changed set to
 * another. A recording starts with edit or add, takes chords through pressed, and ends once one is
 * accepted or matches the chord being replaced.
 */
#include "../Shortcuts/Chords.h"
#include "ShortcutDisplay/ShortcutEditor.h"
#include "ShortcutDisplay/ShortcutList.h"
#include "ShortcutDisplay/ShortcutListCopy.h"
#include "ShortcutDisplay/ShortcutPanel.h"
#include "ShortcutDisplay/TalkKey.h"
#include "TestSupport/BidiMarks.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using namespace testing_chords;
using A = ShortcutAction;
using Caps = std::vector<std::string>;
using Target = ShortcutRowTarget;

// The factory chords of the two talking actions. Hands-free contains the talk chord and adds right
// Control, so the two differ by one modifier.
const KeyChord talk = chord({M::rightAlt});
const KeyChord handsFree = chord({M::rightAlt, M::rightControl});

// Builds an expected combo. Without a chord it gives the fixed caps that open the hands-free row,
// which carry no chord and so have nothing to replace or remove.
ShortcutPanelCombo combo(std::optional<KeyChord> shown, bool removable)
{
    return {shown ? shown->caps() : Caps {"Alt Right"}, shown, removable};
}

// Pins the order of the rows as well as their content, because the tests below pick rows by
// position: 3 is paste, 6 is Press Enter and 8 is the first custom transform.
TEST(ShortcutPanel, TheDefaultRows)
{
    const std::vector<ShortcutPanelRow> rows
        = ShortcutPanel::rows(ShortcutSet::defaults(), {{"t1", "Emoji"}}, Lang::en);
    const KeyChord escape = chord({}, KeyCode::escape);
    // The closing flags are canEdit and canAdd. Cancel and the transforms row can be edited but
    // take no further chord, while a row with no chord, such as the command key, can still be
    // added to.
    const std::vector<ShortcutPanelRow> expected {
        {{A::pushToTalk}, "Push to talk", {combo(talk, false)}, true, true},
        {{A::handsFree}, "Hands-free", {combo(std::nullopt, false), combo(handsFree, true)}, true, true},
        {{A::command}, "Command key", {}, true, true},
        {{A::pasteLast}, "Paste last transcript", {combo(chord({M::leftControl, M::leftSuper}, KeyCode::v), false)},
            true, true},
        {{A::copyLast}, "Copy last transcript", {combo(chord({M::leftControl, M::leftSuper}, KeyCode::c), false)}, true,
            true},
        {{A::cancel}, "Cancel", {combo(escape, false)}, true, false},
        {{A::pressEnter}, "Press Enter", {}, true, true},
        {{Target::Transforms {}}, "Transforms 1–5", {{{"Ctrl", "Alt", "1…5"}}}, true, false},
        {{Target::Custom {"t1"}}, "Emoji", {}, true, true},
        {{A::viewChanges}, "View changes", {combo(chord({M::leftControl, M::leftAlt}, KeyCode::o), false)}, true, true},
    };
    EXPECT_EQ(rows, expected);
}

// Where the desktop's shortcut service holds the keys it hears only the
// talking actions, by the keys the user gave them there: their rows show
// those keys (the first of a list), or, while the desktop named none, say so
// in the words the home page uses; every other row says nothing hears it,
// and no row can be changed.
TEST(ShortcutPanel, WhereTheDesktopHoldsTheKeys)
{
    using fixtures::lri;
    using fixtures::pdi;
    const ShortcutSet set = ShortcutSet::defaults();
    // The hands-free text is cut at the comma to its first entry, Meta+H, and that at the plus
    // sign into the caps Meta and H.
    const DesktopKeys named {{{A::pushToTalk, "F9"}, {A::handsFree, "Meta+H, Meta+J"}}};
    const std::vector<ShortcutPanelRow> english = ShortcutPanel::rows(set, {{"t1", "Emoji"}}, Lang::en, named);
    const std::vector<ShortcutPanelRow> ours = ShortcutPanel::rows(set, {{"t1", "Emoji"}}, Lang::en);
    // Has to stop the test on a mismatch, since the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(english.size(), ours.size());
    EXPECT_EQ(english[0], (ShortcutPanelRow {{A::pushToTalk}, "Push to talk", {{{"F9"}}}, false, false}));
    EXPECT_EQ(english[1], (ShortcutPanelRow {{A::handsFree}, "Hands-free", {{{"Meta", "H"}}}, false, false}));
    // Starts after the two talking rows. Targets and titles must match the rows built without
    // desktop keys; only the combos, the flags and the note differ.
    for (std::size_t index = 2; index < english.size(); ++index) {
        EXPECT_EQ(english[index].target, ours[index].target) << index;
        EXPECT_EQ(english[index].title, ours[index].title) << index;
        EXPECT_TRUE(english[index].combos.empty()) << english[index].title;
        EXPECT_FALSE(english[index].canEdit || english[index].canAdd) << english[index].title;
        EXPECT_EQ(english[index].note, "Not on this desktop") << english[index].title;
    }

    // In Arabic the cap is wrapped in direction marks so that F9 keeps its left-to-right order
    // inside right-to-left text. Passing no custom transforms leaves the first rows where they
    // were.
    const std::vector<ShortcutPanelRow> arabic = ShortcutPanel::rows(set, {}, Lang::ar, named);
    EXPECT_EQ(arabic[0].combos, (std::vector<ShortcutPanelCombo> {{{lri + "F9" + pdi}}}));
    EXPECT_EQ(arabic[2].note, ShortcutListCopy::notHeardHere(Lang::ar));

    // Nothing named yet: the home page's wording, starting the row's sentence.
    const std::vector<ShortcutPanelRow> unnamed = ShortcutPanel::rows(set, {}, Lang::en, DesktopKeys {});
    EXPECT_EQ(unnamed[0].note, "Your desktop's talk key");
    EXPECT_EQ(unnamed[1].note, "Your desktop's hands-free key");
    EXPECT_TRUE(unnamed[0].combos.empty());
    const std::vector<ShortcutPanelRow> unnamedArabic = ShortcutPanel::rows(set, {}, Lang::ar, DesktopKeys {});
    // Arabic has no capital letters, so the note equals the spoken wording as it is. The English
    // note differs from it in its first letter, "Your" for "your".
    EXPECT_EQ(unnamedArabic[0].note, TalkKey::of(set, DesktopKeys {}).spoken(Lang::ar));
    EXPECT_EQ(unnamedArabic[0].note, "مفتاح التحدّث في سطح المكتب");
    EXPECT_EQ(unnamedArabic[1].note, "مفتاح بدون يدين في سطح المكتب");
}

TEST(ShortcutPanel, RemovableCombosAndTheAddButton)
{
    ShortcutSet set = ShortcutSet::defaults();
    const KeyChord enter = chord({M::leftControl}, KeyCode::enter);
    set.bindings[A::pressEnter] = {enter};
    // Together with the default chord this makes four for paste, the most a list holds, so the row
    // must stop offering to add.
    for (int key : {KeyCode::digit1, KeyCode::digit2, KeyCode::digit3})
        set.bindings[A::pasteLast].push_back(chord({M::rightShift}, key));
    set.custom["t1"] = chord({M::rightShift}, keyZ);

    const std::vector<ShortcutPanelRow> rows = ShortcutPanel::rows(set, {{"t1", "Emoji"}}, Lang::ar);
    // Cap names depend on the language, so the expected caps come from ShortcutList instead of the
    // combo helper. Press Enter has no default chord, and its single chord can be removed.
    EXPECT_EQ(rows[6].combos, (std::vector {ShortcutPanelCombo {ShortcutList::caps(enter, Lang::ar), enter, true}}));
    EXPECT_FALSE(rows[3].canAdd) << "four chords";
    // The first paste chord stays fixed even with three others behind it, while the added ones can
    // go.
    EXPECT_FALSE(rows[3].combos[0].removable);
    EXPECT_TRUE(rows[3].combos[3].removable);
    EXPECT_TRUE(rows[1].combos[1].removable) << "hands-free's own first chord follows the talk combo";
    // The user's own title may run in either direction, so it is wrapped in marks that let its
    // first strong letter decide.
    EXPECT_EQ(rows[8].title, "\u2068Emoji\u2069");
    // A custom transform holds a single chord, so once it has one nothing can be added, unlike the
    // empty row in the default list.
    EXPECT_FALSE(rows[8].canAdd);
    EXPECT_TRUE(rows[8].combos.front().removable);
}

TEST(ShortcutPanel, TheTransformsRowTakesTheModifiersForAllFiveOrNone)
{
    const ShortcutSet defaults = ShortcutSet::defaults();
    // Only the modifiers of the recorded chord count. K is dropped, and slots 1 to 5 get left
    // Super and left Shift with the digit of their own number.
    const ShortcutPanel::Applied applied = ShortcutPanel::apply(
        chord({M::leftSuper, M::leftShift}, keyK), {Target::Transforms {}}, std::nullopt, defaults);
    ASSERT_EQ(applied.error, std::nullopt);
    for (std::size_t slot = 0; slot < 5; ++slot)
        EXPECT_EQ(applied.set.chords(ShortcutList::transformActions[slot]),
            std::vector {chord({M::leftSuper, M::leftShift}, ShortcutList::digitKeyCodes[slot])});

    ShortcutSet taken = defaults;
    // Occupies the chord that the third slot would need. The other four digits are free, yet the
    // whole change must be refused.
    taken.bindings[A::pasteLast].push_back(chord({M::leftSuper, M::leftShift}, KeyCode::digit3));
    // An emptied slot shows up a partial change: had apply filled any slot before it met the
    // clash, the returned set would differ from the one passed in.
    taken.bindings[A::transform4] = {};
    const ShortcutPanel::Applied refused
        = ShortcutPanel::apply(chord({M::leftSuper, M::leftShift}), {Target::Transforms {}}, std::nullopt, taken);
    EXPECT_EQ(refused.error, ShortcutError {ShortcutInUse {}});
    EXPECT_EQ(refused.set, taken);
}

TEST(ShortcutPanel, CustomRowsValidateAgainstEverythingAndRemoveOnlyTheirOwnChord)
{
    ShortcutSet set = ShortcutSet::defaults();
    const Target custom {Target::Custom {"t1"}};
    // Left Control, left Super and V is the default paste chord, so a custom row may not take it.
    const ShortcutPanel::Applied used
        = ShortcutPanel::apply(chord({M::leftControl, M::leftSuper}, KeyCode::v), custom, std::nullopt, set);
    EXPECT_EQ(used.error, ShortcutError {ShortcutInUse {}});
    // The chord named as replaced belongs to the talk key, not to this row, and the new chord is
    // stored all the same.
    set = ShortcutPanel::apply(chord({M::rightShift}, keyZ), custom, talk, set).set;
    EXPECT_EQ(set.customChord("t1"), chord({M::rightShift}, keyZ));
    // Removal compares the chord with the one the row holds. K is not t1's key, so the set comes
    // back unchanged.
    EXPECT_EQ(ShortcutPanel::remove(chord({M::rightShift}, keyK), custom, set), set);
    EXPECT_TRUE(ShortcutPanel::remove(chord({M::rightShift}, keyZ), custom, set).custom.empty());
    // The chord is in the set but belongs to t1, so asking the transforms row to remove it changes
    // nothing.
    EXPECT_EQ(ShortcutPanel::remove(chord({M::rightShift}, keyZ), {Target::Transforms {}}, set), set);
}

TEST(ShortcutPanel, TheAlternativePresetKeepsCustomTransforms)
{
    ShortcutSet mine = ShortcutSet::defaults();
    // t2 holds left Control and left Alt, which is the talk chord of the alternative preset on a
    // keyboard without an Fn key.
    mine.custom = {{"t1", chord({M::rightShift}, keyZ)}, {"t2", chord({M::leftControl, M::leftAlt})}};
    const ShortcutSet on = ShortcutPanel::alternative(ShortcutPanel::AlternativeKeys::on, mine, FnKey::absent);
    EXPECT_EQ(on.chords(A::pushToTalk), std::vector {chord({M::leftControl, M::leftAlt})});
    EXPECT_EQ(on.custom, (std::map<std::string, KeyChord> {{"t1", chord({M::rightShift}, keyZ)}}))
        << "t2 now collides with the talk key";
    EXPECT_TRUE(ShortcutPanel::alternativeOn(on, FnKey::absent));
    // The preset depends on whether there is an Fn key, so a set that matches it without one does
    // not count as on with one.
    EXPECT_FALSE(ShortcutPanel::alternativeOn(on, FnKey::present));
    EXPECT_FALSE(ShortcutPanel::alternativeOn(mine, FnKey::absent));

    const ShortcutSet off = ShortcutPanel::alternative(ShortcutPanel::AlternativeKeys::off, on, FnKey::absent);
    EXPECT_EQ(off.bindings, ShortcutSet::defaults().bindings);
    // Switching off restores the default bindings but not t2: a custom chord dropped by the preset
    // stays lost.
    EXPECT_EQ(off.custom, on.custom);
}

// Plays the owner of the set. Applying both logs the new set and makes it current, so the editor's
// next read sees it, and the members its callbacks use are declared before the editor so that they
// exist first.
class Editing : public testing::Test {
protected:
    ShortcutSet set = ShortcutSet::defaults();
    std::vector<ShortcutSet> applied;
    std::vector<ShortcutEditor::Recording> recordings;
    int changes = 0;
    ShortcutEditor editor {[this] { return set; },
        [this](const ShortcutSet& next) {
            applied.push_back(next);
            set = next;
        }};

    void SetUp() override
    {
        editor.onChange = [this] { ++changes; };
        editor.onRecordingChanged = [this](ShortcutEditor::Recording recording) { recordings.push_back(recording); };
    }
};

TEST_F(Editing, ARefusalKeepsRecordingUntilAChordIsAccepted)
{
    using R = ShortcutEditor::Recording;
    // Editing names the row's current first chord as the one to replace, so the accepted chord
    // takes its place instead of joining it.
    editor.edit({A::pushToTalk});
    EXPECT_EQ(editor.editing(), (ShortcutEditing {{A::pushToTalk}, talk}));
    EXPECT_EQ(changes, 1);

    // Left Alt alone is refused, whereas right Control alone is accepted below. The refused chord
    // is kept beside the error, and the recording goes on.
    editor.pressed(chord({M::leftAlt}));
    EXPECT_EQ(editor.editing(),
        (ShortcutEditing {{A::pushToTalk}, talk, ShortcutError {ShortcutNeedsModifier {}}, chord({M::leftAlt})}));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(applied.empty());

    editor.pressed(chord({M::rightControl}));
    EXPECT_EQ(editor.editing(), std::nullopt);
    EXPECT_EQ(changes, 3);
    // The refusal in between reports no recording change, though it does count as a change of the
    // editing state.
    EXPECT_EQ(recordings, (std::vector {R::started, R::stopped}));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied.front().chords(A::pushToTalk), std::vector {chord({M::rightControl})});
}

TEST_F(Editing, RecordingTheChordBeingReplacedEndsWithoutApplying)
{
    editor.edit({A::handsFree});
    // Adding replaces no chord, so the new state carries only its target.
    editor.add({A::pasteLast});
    EXPECT_EQ(recordings.size(), 1u) << "switching rows is one recording";
    EXPECT_EQ(editor.editing(), (ShortcutEditing {{A::pasteLast}}));
    editor.edit({A::handsFree});
    // Pressing the very chord being replaced is no clash with itself. It ends the recording, and
    // there is nothing to apply.
    editor.pressed(handsFree);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(editor.editing(), std::nullopt);
    EXPECT_EQ(recordings.size(), 2u);
}

TEST_F(Editing, CancelAndRemoveOutsideARecording)
{
    // With no recording running, both calls must be ignored without calling back.
    editor.cancel();
    editor.pressed(talk);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(recordings.empty());

    // t1 has no chord, so the set stays equal and the apply callback is not called.
    editor.remove(chord({M::rightShift}, keyZ), {Target::Custom {"t1"}});
    EXPECT_TRUE(applied.empty()) << "nothing changed, nothing applied";
    editor.remove(handsFree, {A::handsFree});
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_TRUE(applied.front().chords(A::handsFree).empty());
    EXPECT_EQ(changes, 0) << "removing touches no recording";
}

} // namespace
} // namespace zorvi
