/*
 * Follows dictations through HistoryStore as they are delivered, fail, are cancelled, sent again
 * or edited. The tests look at the result from three sides: the entries in the in-memory backend,
 * the calls noted by the recording sync, and what `latest`, `latestFailed` and `recovery` offer.
 * Building a second store over the same backend separates what was stored from what the first
 * store merely held in memory. The fixture hands out ids in order, so "E1" is the first entry a
 * test creates.
 */
#include "HistoryStoreFixture.h"

namespace zorvi::fixtures {
namespace {

using std::chrono::seconds;

TEST_F(HistoryStoreTest, InTheNeverModeOnlyTheLastTextAndFailedRecordingLiveInMemory)
{
    // The store already exists at this point; it asks for the mode through a callback, so the
    // change takes effect on the next save.
    mode = LocalStorageMode::never;
    const auto id = store->saveDelivered(delivered("hello there", recording(3), "S1"));
    ASSERT_TRUE(id);
    EXPECT_EQ(backend->writes(), 0);
    EXPECT_FALSE(store->recovery(*id));
    // No stored entry exists to upload from, so the sync receives the three recorded blocks
    // themselves, under the server's id.
    EXPECT_EQ(sync->calls, std::vector<std::string> {"memory upload S1 3"});
    LatestDictation latest = store->latest();
    EXPECT_EQ(latest.text, "hello there");
    EXPECT_EQ(latest.textEntryId, id);
    EXPECT_EQ(latest.textAt, clock);
    EXPECT_TRUE(store->canPasteLatest());

    store->saveFailed(saved(recording(2), 6'000));
    const RetryTarget memory {.recording = recording(2), .durationMs = 6'000};
    EXPECT_EQ(store->latestFailed(), memory);
    EXPECT_EQ(store->latest().retry, memory);
    // A failure without a recording leaves nothing to retry and also drops the one held from the
    // failure before.
    store->saveFailed(saved({}, 6'000));
    EXPECT_EQ(store->latestFailed(), std::nullopt);

    // A cancelled dictation gets no id here and is not offered for retry, even at 6'000 ms.
    EXPECT_EQ(store->saveCancelled(saved(recording(2), 6'000)), std::nullopt);
    EXPECT_EQ(store->latest().retry, std::nullopt);
    store->update(*id, std::nullopt, std::nullopt, std::nullopt, std::string("Hello there!"), "t1");
    EXPECT_EQ(store->latest().text, "Hello there!");
    // An empty transform output brings back the delivered text, so the store must still hold that
    // beside the transformed one.
    store->update(*id, std::nullopt, std::nullopt, std::nullopt, std::string(), "t1");
    EXPECT_EQ(store->latest().text, "hello there");
}

// Only a real delivery replaces the recording held for a retry.
TEST_F(HistoryStoreTest, ABlankAnswerIsNeverStoredAndKeepsTheHeldRecording)
{
    for (const LocalStorageMode storage : {LocalStorageMode::never, LocalStorageMode::store}) {
        mode = storage;
        store = makeStore();
        store->saveDelivered(delivered("earlier words"));
        store->saveFailed(saved(recording(60), 6'000));
        // The earlier saves may have written already, so the blank ones are measured against this
        // count and not against zero.
        const int writes = backend->writes();
        for (const char* blank : {"", "   ", "\u00A0\n", "\r\n\t"})
            EXPECT_EQ(store->saveDelivered(delivered(blank, recording(3), "S9")), std::nullopt) << blank;
        EXPECT_EQ(backend->writes(), writes);
        const auto retry = store->latestFailed();
        ASSERT_TRUE(retry);
        // The held recording has 60 blocks and the blank answers carried 3, so the size tells
        // which one was kept.
        EXPECT_EQ(retry->recording.size(), 60U);
        EXPECT_EQ(store->latest().text, "earlier words");
    }
}

TEST_F(HistoryStoreTest, ABlankEntryOfAnOlderVersionIsNothingToPaste)
{
    HistoryEntry blank {.id = "old", .createdAt = clock};
    blank.status = HistoryStatus::done;
    blank.final = " \u00A0 ";
    // Written straight to the backend, because `saveDelivered` would refuse a blank text. The new
    // store has no text of its own run and must judge the stored entry.
    backend->write(blank, std::nullopt);
    store = makeStore();
    EXPECT_EQ(store->latest().text, std::nullopt);
    EXPECT_FALSE(store->canPasteLatest());
}

TEST_F(HistoryStoreTest, ASuccessfulResendTurnsTheFailedEntryIntoTheResult)
{
    store->saveFailed(saved(recording(60), 6'000));
    const TimePoint failedAt = clock;
    clock += seconds(120);
    DeliveredDictation resent = delivered("two words", recording(60), std::nullopt, "E1");
    // Both the clock and the length differ from the first attempt, so the checks below can tell
    // that the entry keeps its own date and 6'000 ms and takes only the text, word count and
    // status from the resend.
    resent.durationMs = 9'000;
    EXPECT_EQ(store->saveDelivered(resent), "E1");

    ASSERT_EQ(backend->entries().size(), 1U);
    const HistoryEntry* entry = stored("E1");
    EXPECT_EQ(entry->status, HistoryStatus::done);
    EXPECT_EQ(entry->final, "two words");
    EXPECT_EQ(entry->words, 2);
    EXPECT_EQ(entry->createdAt, failedAt);
    EXPECT_EQ(entry->durationMs, 6'000);
}

TEST_F(HistoryStoreTest, ResendsThatFailOrAreCancelledAgainMakeNoNewEntry)
{
    store->saveFailed(saved(recording(60), 6'000));
    // Names "E1" as the entry it retries and brings no recording. Unlike the failure without a
    // recording in the never mode, this one must not clear what is held.
    store->saveFailed(saved({}, 6'000, "E1"));
    EXPECT_EQ(backend->entries().size(), 1U);
    // The recording of the first attempt still serves the next retry.
    const auto retry = store->latestFailed();
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->recording.size(), 60U);

    const auto done = store->saveDelivered(delivered("done"));
    // A late cancel or failure that names a done entry changes nothing: the entry stays done, and
    // the count stays at two, "E1" and this one.
    EXPECT_EQ(store->saveCancelled(saved(recording(1), 1'000, done)), std::nullopt);
    store->saveFailed(saved(recording(1), 1'000, done));
    EXPECT_EQ(stored(*done)->status, HistoryStatus::done);
    EXPECT_EQ(backend->entries().size(), 2U);
}

TEST_F(HistoryStoreTest, ANewServerCopyReplacesTheOldOne)
{
    store->saveFailed(saved(recording(60), 6'000));
    store->saveDelivered(delivered("first try", recording(60), "S-old", "E1"));
    // Forgets the calls of the first delivery, so the list below holds those of the second alone.
    sync->calls.clear();
    store->saveDelivered(delivered("second try", recording(60), "S-new", "E1"));
    // The old copy is deleted before the new one is queued; without the delete the server would
    // keep two copies of one entry.
    const std::vector<std::string> expected {"delete S-old", "upload E1 S-new"};
    EXPECT_EQ(sync->calls, expected);
    EXPECT_EQ(stored("E1")->serverId, "S-new");
    EXPECT_TRUE(stored("E1")->needsUpload);
}

TEST_F(HistoryStoreTest, UpdatingWithTheFinalTextClearsTheTransform)
{
    const auto id = store->saveDelivered(delivered("plain", {}, "S1"));
    store->update(*id, std::nullopt, std::nullopt, std::nullopt, std::string("Fancy"), "t-1");
    EXPECT_EQ(stored(*id)->transformOutput, "Fancy");
    EXPECT_EQ(store->latest().text, "Fancy");
    // A transform output equal to the final text counts as no transform. The stored output is
    // cleared and the server gets an empty transform id, although "t-1" was passed in.
    store->update(*id, std::nullopt, std::nullopt, std::nullopt, std::string("plain"), "t-1");
    EXPECT_EQ(stored(*id)->transformOutput, std::nullopt);
    EXPECT_EQ(store->latest().text, "plain");
    const std::vector<std::string> expected {"patch S1 transformId=t-1", "patch S1 transformId="};
    EXPECT_EQ(sync->calls, expected);

    // A new final text has its words counted again, from one to three.
    store->update(*id, std::nullopt, std::nullopt, std::string("new final words"), std::nullopt, std::nullopt);
    EXPECT_EQ(stored(*id)->words, 3);
}

TEST_F(HistoryStoreTest, LatestPrefersThisRunsTextThenTheNewestDoneEntry)
{
    // Dated a minute after this run's text, so a choice by date alone would pick it; the text of
    // this run must win all the same. The fresh store below has no such text and takes the newest
    // done entry.
    backend->write(historyEntry("stored", clock + seconds(60)), std::nullopt);
    const auto id = store->saveDelivered(delivered("this run"));
    EXPECT_EQ(store->latest().text, "this run");
    EXPECT_EQ(store->latest().textEntryId, id);

    auto fresh = makeStore();
    EXPECT_EQ(fresh->latest().text, "final text");
    EXPECT_EQ(fresh->latest().textEntryId, "stored");
}

TEST_F(HistoryStoreTest, RetryOffersNeedFiveSecondsAndAStoredRecording)
{
    struct Case {
        std::int64_t durationMs;
        seconds age;
        bool withAudio;
        bool offered;
    };
    const Case cases[] = {
        {4'999, seconds(0), true, false},
        {5'000, seconds(0), true, true},
        {5'000, seconds(1'209'600), true, true},
        {5'000, seconds(1'209'601), true, false},
        {5'000, seconds(0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.durationMs) + " ms, " + std::to_string(c.age.count()) + " s old");
        backend->deleteAll();
        HistoryEntry failed
            = c.withAudio ? historyEntryWithAudio("F", ".pcm", clock - c.age) : historyEntry("F", clock - c.age);
        failed.status = HistoryStatus::failed;
        failed.durationMs = c.durationMs;
        // Audio bytes are handed over in every case, also for the entry that names no audio file.
        // That entry gets no offer, so the entry itself decides.
        backend->write(failed, Bytes(6'400, 1));
        auto fresh = makeStore();
        EXPECT_EQ(fresh->latestFailed().has_value(), c.offered);
        // No text exists here, so `canPasteLatest` is true for a retry on offer as well.
        EXPECT_EQ(fresh->canPasteLatest(), c.offered);
    }
}

TEST_F(HistoryStoreTest, RecoveryNeedsACancelledEntryWithItsRecording)
{
    // 900 ms is far below the five seconds a retry needs, yet the recording can be recovered.
    const auto cancelled = store->saveCancelled(saved(recording(4), 900));
    ASSERT_TRUE(cancelled);
    // A new store has nothing in memory, so the recording has to come back from the backend.
    auto fresh = makeStore();
    const auto recovered = fresh->recovery(*cancelled);
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->recording.size(), 4U);
    EXPECT_EQ(fresh->latest().retry, recovered);
    EXPECT_FALSE(fresh->recovery("unknown"));
    // The same store that just offered the recording now refuses it: the age is checked at each
    // call, not once when the store is built.
    clock += seconds(1'209'601);
    EXPECT_FALSE(fresh->recovery(*cancelled));
}

} // namespace
} // namespace zorvi::fixtures
