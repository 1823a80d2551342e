/*
 * Checks that a PracticeTarget passes a dictation through to the wrapped inserter, frontmost
 * application and correction watcher when no demo is set, and hands the text to the setOnText
 * callback when one is. The fixture's dictate() runs the calls of one dictation in order and keeps
 * what they returned, so that a test can compare it with what the in-memory twins recorded. The
 * last two tests make the calls by hand, because they change where the text belongs while the
 * target is still busy.
 */
#include "Onboarding/PracticeTarget.h"
#include "Twins/InMemoryCorrectionWatch.h"
#include "Twins/InMemoryFrontmostApp.h"
#include "Twins/InMemoryInserter.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

const AppContext notesEditor {"org.example.Editor", "Notes.txt", std::nullopt, false};

class PracticeTargetTest : public testing::Test {
protected:
    void SetUp() override
    {
        target.setOnText([this](PracticeDemo demo, const std::string& text) { practiced.emplace_back(demo, text); });
    }

    // One dictation: key-down reads the frontmost application, then the text is delivered.
    void dictate(const std::string& text)
    {
        // The busy span marks one dictation: a target that loses its practice inside the span
        // stays cut off until setBusy(false).
        target.setBusy(true);
        keyDown = target.current();
        target.readAhead();
        deliveredTo = target.currentAppId();
        outcome = target.insert(text, InsertMode::paste);
        target.watch(text, keyDown);
        target.setBusy(false);
    }

    std::shared_ptr<InMemoryInserter> inserter = std::make_shared<InMemoryInserter>();
    std::shared_ptr<InMemoryFrontmostApp> frontmost = std::make_shared<InMemoryFrontmostApp>(notesEditor);
    std::shared_ptr<InMemoryCorrectionWatch> watcher = std::make_shared<InMemoryCorrectionWatch>();
    // Built from the three twins, so it must stay declared after them: members are initialised in
    // declaration order.
    PracticeTarget target {inserter, frontmost, watcher};
    std::vector<std::pair<PracticeDemo, std::string>> practiced;
    AppContext keyDown;
    std::string deliveredTo;
    // Starts as failed, which no test expects, so a dictation that never ran cannot pass for a
    // delivered one.
    InsertOutcome outcome {InsertOutcome::failed};
};

TEST_F(PracticeTargetTest, OutsidePracticeEverythingReachesTheRealInterfaces)
{
    inserter->answer(InsertOutcome::secureField);
    inserter->pastesWith(PasteChord::shiftInsert);
    dictate("Hello");
    EXPECT_EQ(keyDown, notesEditor);
    EXPECT_EQ(deliveredTo, "org.example.Editor");
    EXPECT_EQ(outcome, InsertOutcome::secureField);
    EXPECT_EQ(target.pasteKeys(), PasteChord::shiftInsert);
    target.copyToClipboard("Hello");
    EXPECT_EQ(inserter->readsAhead(), 1);
    EXPECT_EQ(inserter->insertions().size(), 1U);
    EXPECT_EQ(inserter->clipboard(), "Hello");
    EXPECT_EQ(watcher->watches().size(), 1U);
    EXPECT_TRUE(practiced.empty());
}

TEST_F(PracticeTargetTest, PracticeTextGoesToTheOnboardingWindow)
{
    target.setDemo(PracticeDemo::personal);
    // The real inserter would answer failed, so the inserted outcome below can only come from the
    // practice path.
    inserter->answer(InsertOutcome::failed);
    dictate("See you at eight");
    EXPECT_EQ(keyDown, (AppContext {"org.gnome.Polari", "", std::nullopt, true}));
    EXPECT_EQ(deliveredTo, "org.gnome.Polari");
    EXPECT_EQ(outcome, InsertOutcome::inserted);
    EXPECT_TRUE(inserter->insertions().empty());
    EXPECT_EQ(inserter->readsAhead(), 0) << "a practice never reads the user's clipboard";
    EXPECT_TRUE(watcher->watches().empty());
    // Stopping is still forwarded during a practice, although the practice itself started no
    // watch.
    target.stopWatching();
    EXPECT_EQ(watcher->stops(), 1);

    target.setDemo(PracticeDemo::email);
    dictate("Dear team");
    EXPECT_EQ(keyDown.appId, "org.gnome.Evolution");
    EXPECT_EQ(practiced,
        (std::vector<std::pair<PracticeDemo, std::string>> {
            {PracticeDemo::personal, "See you at eight"}, {PracticeDemo::email, "Dear team"}}));
}

TEST_F(PracticeTargetTest, LosingFocusMidDictationCountsAsAnotherApplication)
{
    target.setDemo(PracticeDemo::personal);
    target.setBusy(true);
    const AppContext started = target.current();
    EXPECT_TRUE(target.stillShows(started));
    // With the demo gone while busy, the target stands for no application: its id is empty and the
    // context taken at key-down no longer matches.
    target.setDemo(std::nullopt);
    EXPECT_EQ(target.currentAppId(), "");
    EXPECT_FALSE(target.stillShows(started));
    // The controller copies the text, which is dropped.
    target.copyToClipboard("Lost words");
    // Reports success although the text reaches neither the callback nor the real inserter.
    EXPECT_EQ(target.insert("Lost words", InsertMode::ax), InsertOutcome::inserted);
    EXPECT_TRUE(practiced.empty());
    EXPECT_TRUE(inserter->copies().empty());
    target.setBusy(false);
    // The dictation is over: the next one is an ordinary one again.
    dictate("Back to work");
    // A count of exactly one also proves that the lost words were never inserted.
    EXPECT_EQ(inserter->insertions().size(), 1U);
}

TEST_F(PracticeTargetTest, RealApplicationDuringPracticeSendsTheRestThere)
{
    target.setDemo(PracticeDemo::email);
    target.setBusy(true);
    target.current();
    // Asking for the application outside the practice moves the rest of this dictation there, even
    // though the email demo is still set.
    EXPECT_EQ(target.currentOutsidePractice(), notesEditor);
    EXPECT_EQ(target.currentAppId(), "org.example.Editor");
    target.insert("Typed for real", InsertMode::paste, {"sig"});
    EXPECT_EQ(inserter->insertions(),
        (std::vector<InMemoryInserter::Insertion> {{"Typed for real", InsertMode::paste, {"sig"}}}));
    EXPECT_TRUE(practiced.empty());
}

} // namespace
} // namespace zorvi
