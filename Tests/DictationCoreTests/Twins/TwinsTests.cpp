#include "Twins/InMemoryAudio.h"
#include "Twins/InMemoryCorrectionWatch.h"
#include "Twins/InMemoryFrontmostApp.h"
#include "Twins/InMemoryHistory.h"
#include "Twins/InMemoryIndicator.h"
#include "Twins/InMemoryInserter.h"
#include "Twins/InMemoryKeyPresser.h"
#include "Twins/InMemoryNotices.h"
#include "Twins/InMemoryReplacer.h"
#include "Twins/InMemoryRewriter.h"
#include "Twins/InMemorySelection.h"
#include "Twins/InMemoryServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zorvi {
namespace {

const AppContext notes {"org.example.Notes", "Draft", std::nullopt, false};

TEST(InMemoryAudio, FailsStartsAndConfirmsStopsAsScripted)
{
    InMemoryAudio audio;
    audio.failStarts("Device busy");
    try {
        audio.start();
        FAIL() << "start should throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Device busy");
    }
    EXPECT_FALSE(audio.isCapturing());

    audio.failStarts(std::nullopt);
    audio.start();
    EXPECT_TRUE(audio.isCapturing());
    std::vector<int> confirmed;
    audio.stop([&] { confirmed.push_back(1); });
    audio.stop({});
    audio.stop([&] { confirmed.push_back(3); });
    EXPECT_TRUE(confirmed.empty());
    EXPECT_EQ(audio.unconfirmedStops(), 3U);
    audio.confirmStops();
    EXPECT_EQ(confirmed, (std::vector<int> {1, 3}));
    EXPECT_EQ(audio.unconfirmedStops(), 0U);

    audio.confirmStopsAtOnce(true);
    audio.stop([&] { confirmed.push_back(4); });
    EXPECT_EQ(confirmed.back(), 4);
    EXPECT_EQ(audio.starts(), 2);
    EXPECT_EQ(audio.stops(), 4);
}

TEST(InMemoryServer, KeepsFramesAndAudio)
{
    InMemoryServer server;
    EXPECT_TRUE(server.isReady());
    server.send(bytesOf(R"({"type":"stop","id":"d1"})"));
    server.send(bytesOf("not json"));
    server.sendAudio(Bytes(3200, 0));
    ASSERT_EQ(server.messages().size(), 2U);
    EXPECT_EQ(server.messages()[0]["type"], "stop");
    EXPECT_TRUE(server.messages()[1].is_null());
    EXPECT_EQ(server.audio().size(), 1U);
    server.clearSent();
    EXPECT_TRUE(server.frames().empty());
    server.setReady(false);
    EXPECT_FALSE(server.isReady());
}

class InMemoryHistoryScenario : public testing::Test {
protected:
    TimePoint clock = fromUnixSeconds(1'700'000'000);
    InMemoryHistory history {[this] { return clock; }};

    DeliveredDictation delivered(std::string text)
    {
        return DeliveredDictation {std::move(text), "cleaned", ResultDetails {}, {Bytes(3200, 1)}, 100, notes};
    }
    SavedRecording recording(std::int64_t durationMs)
    {
        return SavedRecording {{Bytes(3200, 2)}, durationMs, notes, std::nullopt};
    }
};

TEST_F(InMemoryHistoryScenario, AnswersLatestTextAndRetryFromItsEntries)
{
    EXPECT_FALSE(history.canPasteLatest());
    EXPECT_EQ(history.saveDelivered(delivered("First")), "entry-1");
    clock += std::chrono::seconds(5);
    EXPECT_EQ(history.saveDelivered(delivered("Second")), "entry-2");

    LatestDictation latest = history.latest();
    EXPECT_EQ(latest.text, "Second");
    EXPECT_EQ(latest.textEntryId, "entry-2");
    EXPECT_EQ(latest.textAt, clock);
    EXPECT_EQ(latest.retry, std::nullopt);

    history.saveFailed(recording(6000));
    latest = history.latest();
    EXPECT_EQ(latest.text, "Second");
    ASSERT_TRUE(latest.retry.has_value());
    EXPECT_EQ(latest.retry->entryId, "entry-3");
    EXPECT_EQ(history.latestFailed(), latest.retry);
}

TEST_F(InMemoryHistoryScenario, RecoversOnlyCancelledEntries)
{
    const auto cancelled = history.saveCancelled(recording(4200));
    ASSERT_TRUE(cancelled.has_value());
    const auto done = history.saveDelivered(delivered("Kept"));
    EXPECT_EQ(history.recovery(*cancelled), (RetryTarget {cancelled, {Bytes(3200, 2)}, 4200}));
    EXPECT_EQ(history.recovery(*done), std::nullopt);
    EXPECT_EQ(history.recovery("missing"), std::nullopt);
}

TEST_F(InMemoryHistoryScenario, RefusedSavesStoreNothing)
{
    history.refuseSaves(true);
    EXPECT_EQ(history.saveDelivered(delivered("Lost")), std::nullopt);
    EXPECT_EQ(history.saveCancelled(recording(100)), std::nullopt);
    history.saveFailed(recording(100));
    EXPECT_TRUE(history.entries().empty());
    EXPECT_FALSE(history.canPasteLatest());
}

TEST_F(InMemoryHistoryScenario, UpdatesChangeOnlyTheGivenTexts)
{
    const auto id = history.saveDelivered(delivered("Spoken"));
    history.update(*id, std::nullopt, std::nullopt, "Styled", "Out", "t1");
    history.deleteServerCopy("srv-9");
    const auto* entry = history.entry(*id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text, "Styled");
    EXPECT_EQ(entry->cleaned, "cleaned");
    EXPECT_EQ(entry->transformOutput, "Out");
    EXPECT_EQ(entry->transformId, "t1");
    EXPECT_EQ(history.serverDeletions(), std::vector<std::string> {"srv-9"});
}

TEST(InMemoryRewriter, CompletesRequestsByIdOrAtOnce)
{
    InMemoryRewriter rewriter;
    std::vector<std::pair<std::string, RewriteOutcome>> answers;
    auto ask = [&](std::string id) {
        rewriter.rewrite(RewriteRequest {id, "text", StyleChoice::asSpoken, std::nullopt, {}, notes},
            [&answers, id](RewriteOutcome outcome) { answers.emplace_back(id, outcome); });
    };
    ask("r1");
    ask("r2");
    EXPECT_EQ(rewriter.waiting(), 2U);
    EXPECT_FALSE(rewriter.complete("r9", RewriteFailed {}));
    EXPECT_TRUE(rewriter.complete("r2", Rewritten {"New", true, {}}));
    EXPECT_TRUE(rewriter.completeOldest(RewriteUpdateRequired {}));
    EXPECT_FALSE(rewriter.completeOldest(RewriteFailed {}));
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_EQ(answers[0], (std::pair<std::string, RewriteOutcome> {"r2", Rewritten {"New", true, {}}}));
    EXPECT_EQ(answers[1], (std::pair<std::string, RewriteOutcome> {"r1", RewriteUpdateRequired {}}));

    rewriter.answerAtOnce(RewriteFailed {});
    ask("r3");
    EXPECT_EQ(answers.back().first, "r3");
    EXPECT_EQ(rewriter.requests().size(), 3U);
    EXPECT_EQ(rewriter.waiting(), 0U);
}

TEST(EngineTwins, KeepWhatTheyWereAskedAndAnswerAsScripted)
{
    InMemoryInserter inserter;
    inserter.answer(InsertOutcome::secureField);
    EXPECT_EQ(inserter.insert("Hi", InsertMode::paste, {"sig"}), InsertOutcome::secureField);
    inserter.copyToClipboard("Hi");
    EXPECT_EQ(inserter.insertions(), (std::vector<InMemoryInserter::Insertion> {{"Hi", InsertMode::paste, {"sig"}}}));
    EXPECT_EQ(inserter.clipboard(), "Hi");

    InMemoryNotices notices;
    EXPECT_TRUE(notices.offer(NoticeKind::cancelled, NoticePolicy::always));
    notices.accept(false);
    EXPECT_FALSE(notices.allows(NoticeKind::micMuted, NoticePolicy::always));
    notices.withdraw(NoticeKind::cancelled);
    EXPECT_EQ(notices.offered(), std::vector<Notice> {NoticeKind::cancelled});
    EXPECT_EQ(notices.withdrawn(), std::vector<Notice> {NoticeKind::cancelled});
    EXPECT_EQ(notices.questions().size(), 1U);

    InMemoryIndicator indicator;
    indicator.show(IndicatorState::listening());
    indicator.show(IndicatorState::processing());
    EXPECT_EQ(indicator.current(), IndicatorState::processing());
    EXPECT_EQ(indicator.states().size(), 2U);

    InMemoryReplacer replacer;
    replacer.remember("old");
    EXPECT_EQ(replacer.replaceLast("new"), ReplaceOutcome::replaced);
    EXPECT_EQ(replacer.remembered(), "new");
    replacer.answer(ReplaceOutcome::copied);
    EXPECT_EQ(replacer.replaceLast("newer"), ReplaceOutcome::copied);
    EXPECT_EQ(replacer.remembered(), "new");
    replacer.forget();
    EXPECT_EQ(replacer.remembered(), std::nullopt);

    InMemorySelection selection;
    EXPECT_EQ(selection.read(), SelectionRead {NoSelection {}});
    selection.setRead(SelectedText {Selection {"word"}});
    EXPECT_EQ(selection.read(), SelectionRead {SelectedText {Selection {"word"}}});
    EXPECT_EQ(selection.replace("Word"), ReplaceOutcome::replaced);
    EXPECT_EQ(selection.reads(), 2);

    InMemoryFrontmostApp frontmost {notes};
    frontmost.setOutsidePractice(AppContext {"org.example.Mail", "", std::nullopt, false});
    EXPECT_EQ(frontmost.currentAppId(), "org.example.Notes");
    EXPECT_EQ(frontmost.currentOutsidePractice().appId, "org.example.Mail");

    InMemoryCorrectionWatch watcher;
    watcher.watch("typed", notes);
    EXPECT_TRUE(watcher.isWatching());
    watcher.stopWatching();
    EXPECT_EQ(watcher.watches(), (std::vector<InMemoryCorrectionWatch::Watch> {{"typed", notes}}));
    EXPECT_FALSE(watcher.isWatching());

    InMemoryKeyPresser presser;
    presser.pressReturn({Modifier::leftShift});
    EXPECT_EQ(presser.presses(), (std::vector<std::set<Modifier>> {{Modifier::leftShift}}));
}

} // namespace
} // namespace zorvi
