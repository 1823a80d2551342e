/*
 * Runs scripted dictations whose words end in a spoken trigger for Return, and checks what is
 * typed, pressed and shown. The trigger is cut from the text before typing. The first one only
 * raises a prompt and leaves the key press pending: one answer signal presses Return, the other
 * types the trigger back and turns the option off. Once the prompt counts as shown, later triggers
 * press Return without asking.
 */
#include "DictationScenario.h"

namespace zorvi {
namespace {

class SpokenPressEnter : public DictationScenario {
protected:
    SpokenPressEnter() { spokenEnter->setOn(true); }
};

TEST_F(SpokenPressEnter, TheFirstTriggerTypesTheTextAndAsksBeforePressingReturn)
{
    // An automatic transform is set up, yet none is requested below: text that ends in a trigger
    // goes out untransformed.
    autoApply = "polish";
    dictate(0, 1.0);
    reply("Please send it.");
    EXPECT_EQ(inserter->insertions().back().text, "Please");
    EXPECT_TRUE(transformer->requests().empty());
    EXPECT_TRUE(keyPresser->presses().empty());
    EXPECT_EQ(shown(), notice(NoticeKind::pressEnterPrompt));
    EXPECT_TRUE(spokenEnter->promptShown());
    EXPECT_FALSE(controller().last());
    EXPECT_EQ(history->entries().back().text, "Please");

    signal(2, ControllerEvent::Signal::pressEnterGreat);
    EXPECT_EQ(keyPresser->presses(), std::vector<std::set<Modifier>> {{}});
    EXPECT_EQ(shown(), IndicatorState::hidden());
    EXPECT_TRUE(spokenEnter->isOn());

    // The prompt is shown once: the next trigger presses Return at once.
    dictate(5, 6);
    reply("press enter");
    // Only the trigger was spoken, so no text is left to type or store, and both counts stay at
    // the one from the first dictation.
    EXPECT_EQ(inserter->insertions().size(), 1U);
    EXPECT_EQ(keyPresser->presses().size(), 2U);
    EXPECT_EQ(shown(), IndicatorState::done(false));
    EXPECT_EQ(history->entries().size(), 1U);
    EXPECT_EQ(outcomes().back(), "inserted");
}

TEST_F(SpokenPressEnter, DisablingTypesTheTriggerBackAndTurnsTheOptionOff)
{
    dictate(0, 1.0);
    reply("Hello. Send it");
    EXPECT_EQ(inserter->insertions().back().text, "Hello.");
    signal(2, ControllerEvent::Signal::pressEnterDisable);
    // The space belongs to the text typed back: "Hello." is already in the field, and " Send it"
    // completes it to "Hello. Send it".
    EXPECT_EQ(inserter->insertions().back(), (InMemoryInserter::Insertion {" Send it", InsertMode::paste, {}}));
    EXPECT_TRUE(keyPresser->presses().empty());
    EXPECT_FALSE(spokenEnter->isOn());

    dictate(5, 6);
    reply("Now send it");
    EXPECT_EQ(inserter->insertions().back().text, "Now send it");
}

TEST_F(SpokenPressEnter, AnAnswerAfterSwitchingApplicationsOnlyStoresTheChoice)
{
    dictate(0, 1.0);
    reply("press enter");
    EXPECT_TRUE(inserter->insertions().empty());
    frontmost->setCurrent(mail);
    signal(2, ControllerEvent::Signal::pressEnterDisable);
    EXPECT_TRUE(inserter->insertions().empty());
    EXPECT_FALSE(spokenEnter->isOn());
    // A second answer finds nothing pending.
    signal(3, ControllerEvent::Signal::pressEnterGreat);
    EXPECT_TRUE(keyPresser->presses().empty());
}

TEST_F(SpokenPressEnter, NoReturnFollowsAFailedInsert)
{
    // With the prompt out of the way Return would be pressed at once, so its absence can only come
    // from the failed insert.
    spokenEnter->markPromptShown();
    dictate(0, 1.0);
    inserter->answer(InsertOutcome::failed);
    reply("Please send it");
    EXPECT_EQ(inserter->clipboard(), "Please");
    EXPECT_TRUE(keyPresser->presses().empty());
}

TEST_F(SpokenPressEnter, WithTheOptionOffTheTriggerIsTyped)
{
    spokenEnter->setOn(false);
    dictate(0, 1.0);
    reply("Please send it.");
    EXPECT_EQ(inserter->insertions().back().text, "Please send it.");
    EXPECT_EQ(shown(), IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::ready()));
}

TEST_F(SpokenPressEnter, TheShortcutPressesReturnWithTheExtraModifiers)
{
    controller().pressEnter({Modifier::leftShift});
    EXPECT_EQ(keyPresser->presses(), std::vector<std::set<Modifier>> {{Modifier::leftShift}});
}

} // namespace
} // namespace zorvi
