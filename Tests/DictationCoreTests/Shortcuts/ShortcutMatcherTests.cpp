/*
 * Drives a ShortcutMatcher through sequences of modifier, key and mouse events and compares the
 * down and up hits that each event returns. The fixture owns one matcher, so held modifiers,
 * pressed keys and swallow marks carry over from line to line, and the order of calls within a
 * test is part of what it checks. Key presses go through a helper that asks about swallowing,
 * feeds the event and then marks the key. Tests start from the default set and swap it through
 * bind or configure, which also forgets the chord being held.
 */
#include "Chords.h"
#include "Shortcuts/ShortcutMatcher.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using namespace testing_chords;
using A = ShortcutAction;
using Hits = std::vector<ShortcutHit>;
using Recording = ShortcutMatcher::Recording;

// Builds the expected hit for a chord that starts. Only custom transforms carry an id, so it stays
// empty for built-in actions.
ShortcutHit down(A action, std::optional<std::string> id = std::nullopt)
{
    return {action, ShortcutPhase::down, std::move(id)};
}

ShortcutHit up(A action, std::optional<std::string> id = std::nullopt)
{
    return {action, ShortcutPhase::up, std::move(id)};
}

// Feeds events the way the key tap does and remembers what it swallowed.
class Matching : public testing::Test {
protected:
    ShortcutMatcher matcher {ShortcutSet::defaults()};
    // Read by keyDown on each press, so a test sets it to active before the press that should see
    // it.
    Recording recording = Recording::inactive;

    Hits press(Modifier modifier)
    {
        return matcher.flagsChanged(Modifiers::keyCode(modifier), ModifierChange::Direction::down);
    }
    Hits lift(Modifier modifier)
    {
        return matcher.flagsChanged(Modifiers::keyCode(modifier), ModifierChange::Direction::up);
    }
    // The swallow question comes before the event and the mark after it. Asked later, the matcher
    // would already count the key as pressed, and without the mark shouldSwallowKeyUp would not
    // know that the release belongs to a swallowed press.
    Hits keyDown(int keyCode, bool* swallowed = nullptr)
    {
        const bool swallow = matcher.shouldSwallowKey(keyCode, recording);
        Hits hits = matcher.keyDown(keyCode);
        if (swallow)
            matcher.markSwallowedKey(keyCode);
        if (swallowed)
            *swallowed = swallow;
        return hits;
    }
    Hits keyUp(int keyCode) { return matcher.keyUp(keyCode); }
    // Replaces the action's whole chord list and keeps all other bindings of the current set. It
    // goes through configure, so tests press their modifiers after calling it.
    void bind(A action, std::vector<KeyChord> chords)
    {
        ShortcutSet set = matcher.set();
        set.bindings[action] = std::move(chords);
        matcher.configure(set);
    }
};

TEST_F(Matching, TheDefaultTalkKeyAndHandsFreeChord)
{
    EXPECT_EQ(press(M::rightAlt), Hits {down(A::pushToTalk)});
    // Right Alt is already down as the talk key. Adding Right Ctrl completes the two-key chord
    // without ending the talk, so both actions are down at once.
    EXPECT_EQ(press(M::rightControl), Hits {down(A::handsFree)});
    EXPECT_TRUE(matcher.isDown(A::pushToTalk));
    EXPECT_EQ(lift(M::rightControl), Hits {up(A::handsFree)});
    EXPECT_EQ(lift(M::rightAlt), Hits {up(A::pushToTalk)});
    EXPECT_EQ(press(M::rightControl), Hits {}) << "Right Ctrl alone is no chord";
    // With Right Ctrl held first, Right Alt makes the held set exactly the hands-free chord.
    // Push-to-talk wants Right Alt alone, so it never starts, and the last lift below has nothing
    // to end.
    EXPECT_EQ(press(M::rightAlt), Hits {down(A::handsFree)}) << "in either order";
    EXPECT_EQ(lift(M::rightControl), Hits {up(A::handsFree)});
    EXPECT_EQ(lift(M::rightAlt), Hits {});
}

TEST_F(Matching, ATalkKeyAndSpaceChord)
{
    bind(A::handsFree, {chord({M::rightAlt}, KeyCode::space)});
    EXPECT_EQ(press(M::rightAlt), Hits {down(A::pushToTalk)});
    bool swallowed = false;
    EXPECT_EQ(keyDown(KeyCode::space, &swallowed), Hits {down(A::handsFree)});
    EXPECT_TRUE(swallowed);
    EXPECT_TRUE(matcher.isDown(A::pushToTalk));
    // Asked before keyUp, because the release removes the mark. The application must not get the
    // release of a space whose press it never saw.
    EXPECT_TRUE(matcher.shouldSwallowKeyUp(KeyCode::space));
    EXPECT_EQ(keyUp(KeyCode::space), Hits {up(A::handsFree)});
    EXPECT_EQ(lift(M::rightAlt), Hits {up(A::pushToTalk)});
    EXPECT_EQ(lift(M::rightAlt), Hits {}) << "not held any more";
    EXPECT_EQ(press(M::leftAlt), Hits {}) << "a right-hand chord needs its own side";
}

TEST_F(Matching, EscapeCancelsWhileTheTalkChordIsHeld)
{
    press(M::rightAlt);
    // Starts as true, so the false below shows that the helper really wrote its answer.
    bool swallowed = true;
    // The cancel chord is bare Escape, yet it fires with Right Alt held because that modifier
    // belongs to the active talk chord. Left Shift further down gets no such allowance.
    EXPECT_EQ(keyDown(KeyCode::escape, &swallowed), Hits {down(A::cancel)});
    EXPECT_FALSE(swallowed) << "cancel alone claims nothing while nothing records";
    EXPECT_FALSE(matcher.consumedKeys().contains(KeyCode::escape));
    EXPECT_EQ(keyUp(KeyCode::escape), Hits {up(A::cancel)});
    lift(M::rightAlt);

    press(M::leftShift);
    EXPECT_EQ(keyDown(KeyCode::escape), Hits {}) << "an extra modifier without a talk chord";
}

TEST_F(Matching, EscapeReachesTheApplicationUnlessSomethingRecords)
{
    EXPECT_FALSE(matcher.shouldSwallowKey(KeyCode::escape, Recording::inactive));
    EXPECT_TRUE(matcher.shouldSwallowKey(KeyCode::escape, Recording::active));
    EXPECT_FALSE(matcher.shouldSwallowKey(keyA, Recording::active)) << "no candidate";
    EXPECT_FALSE(matcher.shouldSwallowKey(KeyCode::leftCtrl, Recording::active)) << "modifier keys pass";

    // The press now goes through the fixture with recording active, so it is swallowed and marked,
    // and its release will be swallowed as well.
    recording = Recording::active;
    keyDown(KeyCode::escape);
    EXPECT_TRUE(matcher.consumedKeys().contains(KeyCode::escape)) << "marked by the tap";
    EXPECT_TRUE(matcher.shouldSwallowKeyUp(KeyCode::escape));
}

TEST_F(Matching, LeftHandModifiersMatchEitherSideAndNothingExtra)
{
    // Pasting is left Ctrl + left Super + V.
    struct Case {
        std::set<Modifier> held;
        bool fires;
    };
    const std::vector<Case> cases {
        {{M::rightControl, M::rightSuper}, true},
        {{M::leftControl, M::rightSuper}, true},
        {{M::leftControl, M::leftSuper}, true},
        {{M::leftControl, M::leftSuper, M::leftShift}, false},
        {{M::leftControl}, false},
    };
    for (const Case& test : cases) {
        // V is never released between cases. Configuring again forgets the earlier press;
        // otherwise the second case would look like auto-repeat of the first and give no hit.
        matcher.configure(ShortcutSet::defaults());
        for (Modifier modifier : test.held)
            press(modifier);
        EXPECT_EQ(keyDown(KeyCode::v), test.fires ? Hits {down(A::pasteLast)} : Hits {}) << test.held.size();
    }
    // The rule is one-sided: a chord stored with left-hand modifiers accepts either side, while
    // one stored with Right Ctrl refuses Left Ctrl.
    bind(A::pasteLast, {chord({M::rightControl}, KeyCode::v)});
    press(M::leftControl);
    EXPECT_EQ(keyDown(KeyCode::v), Hits {});
}

TEST_F(Matching, PressEnterAllowsExtraModifiersOnlyWhileNothingElseClaimsTheKey)
{
    bind(A::pressEnter, {chord({M::leftControl}, KeyCode::enter)});
    press(M::leftControl);
    press(M::leftSuper);
    // Super is not part of the chord, but no other binding claims Enter with Ctrl and Super, so
    // pressEnter still fires.
    EXPECT_EQ(keyDown(KeyCode::enter), Hits {down(A::pressEnter)});
    keyUp(KeyCode::enter);

    // The held keys are the same as before, but now they match a chord exactly. That chord takes
    // Enter alone, and pressEnter does not fire beside it.
    bind(A::transform1, {chord({M::leftControl, M::leftSuper}, KeyCode::enter)});
    press(M::leftControl);
    press(M::leftSuper);
    EXPECT_EQ(keyDown(KeyCode::enter), Hits {down(A::transform1)});
}

TEST_F(Matching, ModifierOnlyChordsFireOnTheExactHeldSet)
{
    bind(A::pushToTalk, {chord({M::leftControl, M::leftAlt})});
    press(M::leftShift);
    EXPECT_EQ(press(M::leftControl), Hits {});
    // Shift, Ctrl and Alt are held, one more than the chord names, so the set does not match.
    // Lifting Shift leaves the exact set, but only a press can start a chord, which is why Alt has
    // to be pressed again.
    EXPECT_EQ(press(M::leftAlt), Hits {});
    EXPECT_EQ(lift(M::leftShift), Hits {}) << "a release starts nothing";
    EXPECT_EQ(lift(M::leftAlt), Hits {});
    EXPECT_EQ(press(M::leftAlt), Hits {down(A::pushToTalk)});
    EXPECT_EQ(press(M::leftAlt), Hits {}) << "already held";
    EXPECT_EQ(press(M::rightShift), Hits {}) << "extras never start or stop it";
    EXPECT_EQ(lift(M::leftControl), Hits {up(A::pushToTalk)});

    matcher.configure(ShortcutSet::defaults());
    EXPECT_EQ(press(M::rightControl), Hits {}) << "right Ctrl is not the left-hand chord's key here";
}

TEST_F(Matching, AutoRepeatIsSilentAndStaysSwallowed)
{
    press(M::leftControl);
    press(M::leftSuper);
    EXPECT_EQ(keyDown(KeyCode::v), Hits {down(A::pasteLast)});
    bool swallowed = false;
    // No release came in between, so this press counts as auto-repeat. It gives no second hit but
    // must still be swallowed, or the held V would start typing into the application.
    EXPECT_EQ(keyDown(KeyCode::v, &swallowed), Hits {});
    EXPECT_TRUE(swallowed);
    EXPECT_EQ(lift(M::leftControl), Hits {up(A::pasteLast)}) << "released with its modifier";
    // Lifting Ctrl already ended the action, so the key's own release reports nothing; it only
    // clears the swallow mark checked next.
    EXPECT_EQ(keyUp(KeyCode::v), Hits {});
    EXPECT_FALSE(matcher.shouldSwallowKeyUp(KeyCode::v));
}

TEST_F(Matching, ReleasingConsumedInputGoesKeysAscendingThenButtons)
{
    // The key named key8 has the higher code and is pressed first. The release order below, 8 then
    // 9 then the button, therefore comes from the codes and not from the order of presses.
    const int key8 = 9;
    const int key7 = 8;
    bind(A::pasteLast, {chord({M::rightShift}, key8)});
    bind(A::copyLast, {chord({M::rightShift}, key7)});
    ShortcutSet set = matcher.set();
    set.custom["zoom"] = chord({M::rightShift}, std::nullopt, 4);
    matcher.configure(set);
    press(M::rightShift);
    keyDown(key8);
    keyDown(key7);
    EXPECT_TRUE(matcher.shouldSwallowMouse(4, Recording::inactive));
    EXPECT_EQ(matcher.mouseDown(4), Hits {down(A::customTransform, "zoom")});
    // Each consumed input gives the up hit of its chord, so no action stays down. Right Shift was
    // never consumed and remains held.
    EXPECT_EQ(matcher.releaseConsumed(), (Hits {up(A::copyLast), up(A::pasteLast), up(A::customTransform, "zoom")}));
    EXPECT_TRUE(matcher.consumedKeys().empty());
    EXPECT_TRUE(matcher.consumedButtons().empty());
    EXPECT_TRUE(matcher.pressedKeys().empty());
    EXPECT_EQ(matcher.heldModifiers(), std::set<Modifier> {M::rightShift});
}

TEST_F(Matching, CustomChordsCarryTheirIdAndAChangeOfSetForgetsTheHeldChord)
{
    ShortcutSet set = ShortcutSet::defaults();
    set.custom = {{"b", chord({M::rightShift}, keyZ)}, {"a", chord({M::rightShift}, keyK)}};
    matcher.configure(set);
    press(M::rightShift);
    EXPECT_EQ(keyDown(keyZ), Hits {down(A::customTransform, "b")});
    EXPECT_EQ(keyUp(keyZ), Hits {up(A::customTransform, "b")});

    lift(M::rightShift);
    EXPECT_EQ(press(M::rightAlt), Hits {down(A::pushToTalk)});
    // Configuring with an equal set still forgets the chord. No up hit comes, neither here nor on
    // the later lift, so a caller that tracks running actions has to end them itself.
    matcher.configure(set);
    EXPECT_FALSE(matcher.isDown(A::pushToTalk));
    EXPECT_EQ(lift(M::rightAlt), Hits {});
    EXPECT_TRUE(matcher.heldModifiers().empty());
}

} // namespace
} // namespace zorvi
