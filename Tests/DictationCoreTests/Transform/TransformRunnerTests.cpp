/*
 * Checks how a transform run picks its text, sends it and puts the answer back, using in-memory
 * twins that the tests script. A blank selection gives way to the whole field, and with neither of
 * them a recent dictation is taken. The transformer twin holds each request until the test answers
 * it, so the state between sending and answering can be inspected. Time is a plain variable behind
 * the runner's clock, so a timeout takes both a moved clock and a tick. The later tests drive the
 * same runner through the changes window, whose actions work on the last change the runner keeps.
 */
#include "Transform/TransformRunner.h"

#include "TestSupport/FixedMoments.h"
#include "Twins/InMemoryFieldText.h"
#include "Twins/InMemoryFrontmostApp.h"
#include "Twins/InMemoryHistory.h"
#include "Twins/InMemoryIndicator.h"
#include "Twins/InMemoryInserter.h"
#include "Twins/InMemoryNetwork.h"
#include "Twins/InMemoryReplacer.h"
#include "Twins/InMemorySelection.h"
#include "Twins/InMemoryTransformer.h"
#include "Twins/InMemoryViewChanges.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// The frontmost twin reports this value, and the first test expects the same value inside the
// request.
const AppContext runnerTarget {"org.example.Notes", "Plans", std::nullopt, false};

IndicatorState runnerNotice(NoticeKind kind)
{
    return IndicatorState::notice(Notice(kind));
}

// Builds the expected window state with change.view(), so a comparison covers which change is
// shown and not how the view is made.
ViewChangesState runnerReady(const TransformChange& change)
{
    return {ViewChangesState::Ready {change.view()}};
}

ViewChangesState runnerWindowHidden()
{
    return {ViewChangesState::Hidden {}};
}

SelectionRead runnerSelected(std::string text)
{
    return SelectedText {Selection {std::move(text), false}};
}

// The space goes before each word but the first, so a count of 3 with "a" gives "a a a" and a
// count of 0 gives an empty text.
std::string runnerWords(std::size_t count, const std::string& word)
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += (index ? " " : "") + word;
    return text;
}

// Members are initialised in the order they are declared, so the runner has to stay below the
// twins it is given. Its callbacks capture this and read the clock, the snippets and the id
// counter at call time, which lets a test change them after the runner is built.
class TransformRunnerTest : public testing::Test {
protected:
    // Delivers a dictation `age` seconds before now.
    std::string dictated(const std::string& text, double age)
    {
        // The history reads its time from now, so the clock is moved for the save and put back
        // afterwards. An age of 10 saves the dictation ten seconds in the past, and an age of -5
        // saves it five seconds ahead of the clock.
        const TimePoint was = now;
        now = was - std::chrono::duration_cast<TimePoint::duration>(Seconds(age));
        const auto id = history->saveDelivered(DeliveredDictation {text});
        now = was;
        return id.value();
    }

    // A request must have been sent before this is called, since back() on an empty list is
    // undefined.
    const TransformRequest& lastRequest() const { return transformer->requests().back(); }
    // Completes the newest request by its id. A failed ASSERT inside a helper returns only from
    // the helper, so the calling test would still go on.
    void answer(TransformOutcome outcome) { ASSERT_TRUE(transformer->complete(lastRequest().id, outcome)); }
    void answer(const std::string& text) { answer(TransformOutcome(Transformed {text})); }
    // Moves the clock and nothing else; the timeout tests call tick afterwards so that the runner
    // acts on it.
    void wait(double seconds) { now += std::chrono::duration_cast<TimePoint::duration>(Seconds(seconds)); }

    TimePoint now {fixtures::noon};
    // Incremented before use, so the first request of a test is run-1.
    int ids {0};
    std::shared_ptr<InMemorySelection> selection {std::make_shared<InMemorySelection>()};
    std::shared_ptr<InMemoryFieldText> field {std::make_shared<InMemoryFieldText>()};
    std::shared_ptr<InMemoryReplacer> replacer {std::make_shared<InMemoryReplacer>()};
    std::shared_ptr<InMemoryHistory> history {std::make_shared<InMemoryHistory>([this] { return now; })};
    std::shared_ptr<InMemoryTransformer> transformer {std::make_shared<InMemoryTransformer>()};
    std::shared_ptr<InMemoryIndicator> indicator {std::make_shared<InMemoryIndicator>()};
    std::shared_ptr<InMemoryFrontmostApp> frontmost {std::make_shared<InMemoryFrontmostApp>(runnerTarget)};
    std::shared_ptr<InMemoryNetwork> network {std::make_shared<InMemoryNetwork>()};
    std::shared_ptr<InMemoryViewChanges> window {std::make_shared<InMemoryViewChanges>()};
    std::shared_ptr<InMemoryInserter> inserter {std::make_shared<InMemoryInserter>()};
    // Filled through the runner's callback when a text takes the place of the last dictation; a
    // replaced selection leaves it empty.
    std::vector<std::string> lastReplaced;
    // Sent as the protected words when the last dictation is transformed; a selection is sent with
    // none.
    std::vector<std::string> snippetTexts {"Kind regards, Mona"};

    // The values are matched by position, so their order is part of the contract. The last one,
    // the id maker, may be left out, as the test of the dictation's age does.
    TransformRunner runner {TransformRunner::Collaborators {
        selection,
        field,
        replacer,
        history,
        transformer,
        indicator,
        frontmost,
        network,
        window,
        inserter,
        [this](const std::string& text) { lastReplaced.push_back(text); },
        [this] { return snippetTexts; },
        [this] { return now; },
        [this] { return "run-" + std::to_string(++ids); },
    }};
};

TEST_F(TransformRunnerTest, aSelectionIsRewrittenInPlaceAndKeptAsTheLastChange)
{
    selection->setRead(runnerSelected(" our meeting moved to monday "));
    runner.prepare();
    EXPECT_TRUE(runner.isRunning()) << "the wait before run already counts";
    // prepare has already marked the runner as running, yet this call must go through and not be
    // refused as a second run.
    runner.run("custom:t-1");

    ASSERT_EQ(transformer->requests().size(), 1u);
    EXPECT_EQ(
        lastRequest(), (TransformRequest {"run-1", " our meeting moved to monday ", "custom:t-1", runnerTarget, {}}))
        << "the text goes untrimmed, with the frontmost application and no protected runnerWords";
    // A usable selection ends the pick, so the field is not read at all.
    EXPECT_EQ(field->reads(), 0);
    EXPECT_EQ(indicator->current(), IndicatorState::processing());
    EXPECT_TRUE(runner.isRunning());

    answer("Our meeting moved to Monday.");
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(selection->replacements(), std::vector<std::string> {"Our meeting moved to Monday."});
    EXPECT_EQ(replacer->remembered(), "Our meeting moved to Monday.") << "so that View Changes can replace it again";
    EXPECT_EQ(indicator->current(), IndicatorState::done(false));
    EXPECT_TRUE(window->states().empty()) << "the window is not opened by itself";
    // The first text is what was sent, the second is the answer and the fourth is what now stands
    // in the document. The second and fourth are equal here because the replacement worked. The
    // false, the empty list and the missing id say that the text did not come from the last
    // dictation.
    EXPECT_EQ(runner.lastChange(),
        (TransformChange {" our meeting moved to monday ", "Our meeting moved to Monday.", "custom:t-1",
            "Our meeting moved to Monday.", false, {}, std::nullopt}));
    EXPECT_TRUE(lastReplaced.empty());
}

TEST_F(TransformRunnerTest, aBlankSelectionFallsThroughToTheWholeField)
{
    // The read succeeds but holds only whitespace, which counts as no selection. The run also
    // starts without a prepare before it, so prepare is optional.
    selection->setRead(runnerSelected(" \n "));
    field->setText("Dear team, see below");
    runner.run("polish");
    ASSERT_EQ(transformer->requests().size(), 1u);
    EXPECT_EQ(lastRequest().text, "Dear team, see below");
    answer("Dear team, please see below.");
    EXPECT_EQ(selection->replacements(), std::vector<std::string> {"Dear team, please see below."})
        << "the field's text is replaced through the selection port, which read it";
}

TEST_F(TransformRunnerTest, withNothingToTransformTheNoticeSaysWhatIsMissing)
{
    struct Case {
        const char* name;
        SelectionRead selection;
        std::optional<std::string> field;
        NoticeKind notice;
    };
    // A field that exists but holds nothing usable asks the user to select text, while nullopt
    // means there is no field. No dictation is saved in this test, so there is nothing further to
    // fall back on.
    const std::vector<Case> cases {
        {"an empty field", NoSelection {}, std::string(""), NoticeKind::transformSelectText},
        {"a field of spaces", runnerSelected("  "), std::string(" \t"), NoticeKind::transformSelectText},
        {"no text field", NoSelection {}, std::nullopt, NoticeKind::transformNoTextBox},
        {"a password field", SecureSelection {}, std::string("secret"), NoticeKind::passwordField},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        selection->setRead(item.selection);
        field->setText(item.field);
        runner.prepare();
        runner.run("polish");
        EXPECT_EQ(indicator->current(), runnerNotice(item.notice));
        // prepare set the runner running, so every early way out of run has to clear that again;
        // otherwise the next case would be refused as already running.
        EXPECT_FALSE(runner.isRunning());
    }
    EXPECT_TRUE(transformer->requests().empty());
    // The count covers all four cases: one read for each of the first three and none for the last.
    EXPECT_EQ(field->reads(), 3) << "a password field stops the pick before the field is read";
}

TEST_F(TransformRunnerTest, theLastDictationIsTakenOnlyWithinAMinute)
{
    struct Case {
        double age;
        bool taken;
    };
    // A time in the future (a clock set back) counts as recent.
    for (const Case item : {Case {59.9, true}, Case {60.0, false}, Case {-5, true}}) {
        SCOPED_TRACE(item.age);
        // dictated saves through this member, so replacing the pointer gives each case an empty
        // history. The fixture's runner still holds the old one, which is why each case builds a
        // runner of its own.
        history = std::make_shared<InMemoryHistory>([this] { return now; });
        TransformRunner own {{selection, field, replacer, history, transformer, indicator, frontmost, network, window,
            inserter, [](const std::string&) {}, [] { return std::vector<std::string>(); }, [this] { return now; }}};
        dictated("the dictation", item.age);
        // The transformer is shared by the three cases, so its count is compared with the one just
        // before the run. An age of 59.9 adds a request, exactly 60.0 does not because the limit
        // is exclusive, and -5 adds one again.
        const std::size_t before = transformer->requests().size();
        own.run("fusha");
        EXPECT_EQ(transformer->requests().size(), before + (item.taken ? 1 : 0));
        if (!item.taken) {
            EXPECT_EQ(indicator->current(), runnerNotice(NoticeKind::transformNoTextBox));
        }
    }
}

TEST_F(TransformRunnerTest, theLastDictationIsReplacedWithItsSnippetsProtectedAndItsEntryNoted)
{
    const std::string entry = dictated("thanks for the call kind regards, Mona", 10);
    runner.run("professional");
    EXPECT_EQ(lastRequest().text, "thanks for the call kind regards, Mona");
    EXPECT_EQ(lastRequest().protectedWords, snippetTexts);

    answer("Thank you for the call. Kind regards, Mona");
    // A dictation is put back through the replacer and not through the selection, and the callback
    // behind lastReplaced hears the same text.
    EXPECT_EQ(replacer->replacements(), std::vector<std::string> {"Thank you for the call. Kind regards, Mona"});
    EXPECT_EQ(lastReplaced, replacer->replacements());
    ASSERT_EQ(history->updates().size(), 1u);
    // The update names the dictation's entry and carries the new text with the transform that made
    // it; the three values between them stay empty.
    EXPECT_EQ(history->updates()[0],
        (InMemoryHistory::Update {entry, std::nullopt, std::nullopt, std::nullopt,
            "Thank you for the call. Kind regards, Mona", "professional"}));
    EXPECT_TRUE(selection->replacements().empty());
    ASSERT_TRUE(runner.lastChange());
    EXPECT_TRUE(runner.lastChange()->fromLastDictation);
    EXPECT_EQ(runner.lastChange()->entryId, entry);
    EXPECT_EQ(runner.lastChange()->protectedWords, snippetTexts);
}

TEST_F(TransformRunnerTest, theWordLimitCountsWordsNotBytesOrMarks)
{
    // 3000 Arabic runnerWords, each wrapped in isolate marks that are not runnerWords.
    const std::string arabic = runnerWords(3000, "\u2068كلمة\u2069");
    selection->setRead(runnerSelected(arabic));
    runner.run("english");
    EXPECT_EQ(transformer->requests().size(), 1u) << "3000 runnerWords pass";
    // Ends the first run. While it was pending, the next one would be refused as already running
    // and the length check would not show.
    answer(TransformOutcome(TransformFailed {}));

    // One more word makes 3001, the first count over the limit.
    selection->setRead(runnerSelected(arabic + " أخرى"));
    runner.run("english");
    EXPECT_EQ(transformer->requests().size(), 1u);
    EXPECT_EQ(indicator->current(), runnerNotice(NoticeKind::transformTooLong));
}

TEST_F(TransformRunnerTest, offlineNothingIsSent)
{
    // The selection is usable, so the notice can only come from the network check.
    selection->setRead(runnerSelected("hello"));
    network->setOnline(false);
    runner.run("polish");
    EXPECT_TRUE(transformer->requests().empty());
    EXPECT_EQ(indicator->current(), runnerNotice(NoticeKind::noInternet));
}

TEST_F(TransformRunnerTest, aSecondShortcutWhileOneRunsLeavesTheFirstRunning)
{
    selection->setRead(runnerSelected("first text"));
    runner.run("polish");
    // The second shortcut goes through prepare too, and that must not reset the run that is
    // waiting for its answer.
    runner.prepare();
    runner.run("english");
    EXPECT_EQ(transformer->requests().size(), 1u);
    EXPECT_EQ(indicator->current(), runnerNotice(NoticeKind::transformRunning));
    EXPECT_TRUE(runner.isRunning());
    // No second request was recorded, so the newest one is still the first run's and this answer
    // reaches it.
    answer("First text.");
    EXPECT_EQ(selection->replacements(), std::vector<std::string> {"First text."});
}

TEST_F(TransformRunnerTest, aFailedTransformLeavesTheTextTheHistoryAndTheLastChangeAlone)
{
    const std::vector<std::pair<TransformOutcome, NoticeKind>> cases {
        {TransformTooLong {}, NoticeKind::transformTooLong},
        {TransformUpdateRequired {}, NoticeKind::updateRequired},
        {TransformFailed {}, NoticeKind::transformServersBusy},
    };
    // A run that succeeds comes first, so that there is a last change and a replacement the
    // failures could wrongly alter.
    selection->setRead(runnerSelected("keep me"));
    runner.run("polish");
    answer("Keep me.");
    const auto change = runner.lastChange();
    const std::size_t replaced = selection->replacements().size();

    // Gives the history an entry that a mistaken update could touch.
    dictated("the dictation", 1);
    for (const auto& [outcome, notice] : cases) {
        // Each case can start only because the failure before it ended its run.
        runner.run("fusha");
        answer(outcome);
        EXPECT_EQ(indicator->current(), runnerNotice(notice));
        EXPECT_EQ(runner.lastChange(), change);
    }
    EXPECT_EQ(selection->replacements().size(), replaced);
    EXPECT_TRUE(replacer->replacements().empty());
    EXPECT_TRUE(history->updates().empty());
}

TEST_F(TransformRunnerTest, aTransformWithoutAnAnswerIsGivenUpAt75SecondsAndItsLateAnswerIgnored)
{
    selection->setRead(runnerSelected("slow text"));
    runner.run("polish");
    // 74.9 seconds is still within the limit, and the next 0.1 brings the clock to 75, which is
    // already enough to give up.
    wait(74.9);
    runner.tick();
    EXPECT_TRUE(runner.isRunning());
    wait(0.1);
    runner.tick();
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(indicator->current(), runnerNotice(NoticeKind::transformTimedOut));

    // The twin still accepts the late answer, but the runner no longer waits for it. Counting the
    // states also catches one that was shown briefly and replaced, which current() would miss.
    const std::size_t shown = indicator->states().size();
    answer("Slow text.");
    EXPECT_TRUE(selection->replacements().empty()) << "the user's text stays as it was";
    EXPECT_FALSE(runner.lastChange());
    EXPECT_EQ(indicator->states().size(), shown);

    runner.run("polish");
    EXPECT_EQ(transformer->requests().size(), 2u) << "the next shortcut runs again";
}

TEST_F(TransformRunnerTest, signingOutCancelsTheRunAndForgetsTheChange)
{
    selection->setRead(runnerSelected("one"));
    runner.run("polish");
    answer("One.");
    // Left unanswered on purpose, so that the sign-out finds both a finished change to forget and
    // a pending run to cancel.
    runner.run("polish");
    runner.prepare();
    runner.signedOut();
    EXPECT_FALSE(runner.isRunning());
    EXPECT_FALSE(runner.lastChange());
    EXPECT_EQ(indicator->current(), IndicatorState::hidden()) << "it was showing the processing state";
    EXPECT_EQ(window->current(), runnerWindowHidden());

    // The transformer accepts this answer but the runner drops it, so only the replacement from
    // the first run remains.
    answer("Late.");
    EXPECT_EQ(selection->replacements(), std::vector<std::string> {"One."});
}

TEST_F(TransformRunnerTest, aResultThatCouldOnlyBeCopiedIsAppliedOnAcceptAndUndoHasNothingToUndo)
{
    selection->setRead(runnerSelected("draft"));
    selection->answer(ReplaceOutcome::copied);
    runner.run("polish");
    answer("Draft.");
    EXPECT_EQ(indicator->current(), runnerNotice(NoticeKind::copiedPressCmdV));
    ASSERT_TRUE(runner.lastChange());
    // The document still holds the original, so applied stays "draft" although the result is
    // known. For the same reason the replacer is not asked to remember the new text.
    EXPECT_EQ(runner.lastChange()->applied, "draft");
    EXPECT_FALSE(replacer->remembered());

    // What is applied already equals the original, so Undo replaces nothing and only closes the
    // window.
    runner.changesAction({ViewChangesAction::Undo {}});
    EXPECT_TRUE(replacer->replacements().empty());
    EXPECT_EQ(window->current(), runnerWindowHidden());

    // The change outlives the closed window, so Accept can still put the result in place and move
    // applied on to it.
    runner.changesAction({ViewChangesAction::Accept {}});
    EXPECT_EQ(replacer->replacements(), std::vector<std::string> {"Draft."});
    EXPECT_EQ(runner.lastChange()->applied, "Draft.");
}

TEST_F(TransformRunnerTest, acceptAndUndoOnTheLastDictationKeepItsHistoryEntryInStep)
{
    const std::string entry = dictated("see you tomorrow", 2);
    // A dictation goes back through the replacer, so the copied outcome is scripted there and not
    // on the selection.
    replacer->answer(ReplaceOutcome::copied);
    runner.run("english");
    answer("See you tomorrow.");
    EXPECT_EQ(runner.lastChange()->applied, "see you tomorrow");
    // A result that was only copied leaves the entry as it was.
    EXPECT_TRUE(history->updates().empty());

    replacer->answer(ReplaceOutcome::replaced);
    // Accept moves applied to the result, which is what gives the following Undo something to put
    // back.
    runner.changesAction({ViewChangesAction::Accept {}});
    runner.changesAction({ViewChangesAction::Undo {}});
    EXPECT_EQ(lastReplaced, (std::vector<std::string> {"See you tomorrow.", "see you tomorrow"}));
    ASSERT_EQ(history->updates().size(), 2u);
    EXPECT_EQ(history->updates()[0],
        (InMemoryHistory::Update {entry, std::nullopt, std::nullopt, std::nullopt, "See you tomorrow.", "english"}));
    // Undo writes the original text to the entry and leaves the transform empty, since the text no
    // longer comes from one.
    EXPECT_EQ(history->updates()[1],
        (InMemoryHistory::Update {entry, std::nullopt, std::nullopt, std::nullopt, "see you tomorrow", std::nullopt}));

    // An Accept that ends in a copy shows its own notice, not the one a fresh run shows, and
    // applied stays at the original the Undo restored.
    replacer->answer(ReplaceOutcome::copied);
    runner.changesAction({ViewChangesAction::Accept {}});
    EXPECT_EQ(indicator->current(), runnerNotice(NoticeKind::newVersionCopied));
    EXPECT_EQ(runner.lastChange()->applied, "see you tomorrow");
}

TEST_F(TransformRunnerTest, aReRunFromTheWindowComparesAgainWithoutTouchingTheDocument)
{
    selection->setRead(runnerSelected("ok so the plan is fine"));
    runner.run("polish");
    answer("The plan is fine.");
    runner.showChanges();
    EXPECT_EQ(window->current(), runnerReady(*runner.lastChange()));
    // Counted before the re-run, which reports its progress in the window; a processing state on
    // the indicator would show up in the later count.
    const std::size_t indicatorStates = indicator->states().size();

    runner.changesAction({ViewChangesAction::Transform {"english"}});
    EXPECT_EQ(window->current(),
        (ViewChangesState {
            ViewChangesState::Working {ViewChanges::Origin {ViewChanges::Origin::Transform {"english"}}}}));
    EXPECT_EQ(lastRequest().text, "ok so the plan is fine") << "the original text, not the applied one";
    // A re-run counts as a run in progress, so a second one is refused with a notice while the
    // first goes on.
    runner.changesAction({ViewChangesAction::Retry {}});
    EXPECT_EQ(indicator->current(), runnerNotice(NoticeKind::transformRunning));

    answer("OK, so the plan is fine.");
    // The result and the transform are new, but the fourth text is still "The plan is fine."
    // because the re-run left the document alone.
    const TransformChange expected {
        "ok so the plan is fine", "OK, so the plan is fine.", "english", "The plan is fine.", false, {}, std::nullopt};
    EXPECT_EQ(runner.lastChange(), expected);
    EXPECT_EQ(window->current(), runnerReady(expected));
    EXPECT_EQ(selection->replacements().size(), 1u);
    EXPECT_EQ(indicator->states().size(), indicatorStates + 1) << "only the busy notice";

    // Retry repeats the transform of the last change, which is now english and no longer polish.
    runner.changesAction({ViewChangesAction::Retry {}});
    EXPECT_EQ(lastRequest().transform, "english");
    answer(TransformOutcome(TransformFailed {}));
    EXPECT_EQ(indicator->current(), runnerNotice(NoticeKind::transformServersBusy));
    EXPECT_EQ(window->current(), runnerReady(expected)) << "the previous comparison stays";

    // Only here does the result of the re-run reach the document.
    runner.changesAction({ViewChangesAction::Accept {}});
    EXPECT_EQ(replacer->replacements(), std::vector<std::string> {"OK, so the plan is fine."});
}

TEST_F(TransformRunnerTest, aReRunThatTimesOutReturnsTheWindowToItsComparison)
{
    // Sets the last change directly, without a run, so that the window's actions have something to
    // work on.
    runner.noteChange({"a", "A.", "polish", "A.", false, {}, std::nullopt});
    runner.changesAction({ViewChangesAction::Retry {}});
    wait(75);
    // The 75 second limit holds for a re-run as well. The window must leave its working state, and
    // it goes back to the change the runner still keeps.
    runner.tick();
    EXPECT_EQ(indicator->current(), runnerNotice(NoticeKind::transformTimedOut));
    EXPECT_EQ(window->current(), runnerReady(*runner.lastChange()));
}

TEST_F(TransformRunnerTest, signingOutDuringAWindowReRunHidesTheWindowOnly)
{
    runner.noteChange({"a", "A.", "polish", "A.", false, {}, std::nullopt});
    runner.changesAction({ViewChangesAction::Transform {"fusha"}});
    runner.signedOut();
    EXPECT_EQ(window->current(), runnerWindowHidden());
    // The re-run showed its progress only in the window, so the sign-out has nothing to hide on
    // the indicator and must not send it a state.
    EXPECT_TRUE(indicator->states().empty());
}

TEST_F(TransformRunnerTest, theWindowsOtherButtons)
{
    runner.changesAction({ViewChangesAction::Accept {}});
    EXPECT_EQ(window->current(), runnerWindowHidden()) << "without a change every button only closes";
    runner.showChanges();
    // The one state is the hidden one from Accept; showChanges adds none while there is no change
    // to show.
    EXPECT_EQ(window->states().size(), 1u);

    runner.noteChange({"a", "A.", "polish", "A.", true, {}, std::string("entry-9")});
    runner.changesAction({ViewChangesAction::Copy {}});
    // Copy hands the result to the inserter and closes the window, without replacing anything.
    EXPECT_EQ(inserter->copies(), std::vector<std::string> {"A."});
    EXPECT_EQ(window->current(), runnerWindowHidden());
    runner.showChanges();
    runner.changesAction({ViewChangesAction::Close {}});
    EXPECT_EQ(window->current(), runnerWindowHidden());
    EXPECT_TRUE(replacer->replacements().empty());

    network->setOnline(false);
    // A re-run passes the same network check as a run and is refused before a request is made.
    runner.changesAction({ViewChangesAction::Retry {}});
    EXPECT_EQ(indicator->current(), runnerNotice(NoticeKind::noInternet));
    EXPECT_TRUE(transformer->requests().empty());
}

} // namespace
} // namespace zorvi
