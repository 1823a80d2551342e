/*
 * Checks how HistoryStore holds, writes, ages and forgets entries as the mode, the clock and the
 * account change. Saves made while the mode is unknown wait in memory, and a later tick writes or
 * discards them; ticks also run retention, retry a failed open and follow the account. Tests move
 * the clock and the mode by hand, call tick, and then read the counters and contents of the
 * fixture's backend and the calls its sync noted. The last two tests use real threaded queues in
 * place of the fixture's setup.
 */
#include "HistoryStore/DispatchHistoryQueue.h"
#include "HistoryStoreFixture.h"

#include <stdexcept>

namespace zorvi::fixtures {
namespace {

using std::chrono::seconds;

TEST_F(HistoryStoreTest, WithTheModeUnknownSavesWaitAndTicksDoNothing)
{
    mode.reset();
    account = "a";
    store->start();
    const auto newer = store->saveDelivered(delivered("newer", recording(2), "S-newer"));
    // The second save gets the earlier date. This tells the two orders apart: latest() follows the
    // order of saving, while writes and uploads follow the dates.
    clock -= seconds(30);
    const auto older = store->saveDelivered(delivered("older", recording(2), "S-older"));
    store->tick();

    EXPECT_EQ(backend->writes(), 0);
    EXPECT_EQ(backend->opens(), 0);
    EXPECT_EQ(backend->binds(), 0);
    EXPECT_EQ(backend->retentionRuns(), 0);
    EXPECT_TRUE(sync->calls.empty());
    // Lookups answer from memory meanwhile.
    EXPECT_EQ(store->latest().textEntryId, older);

    mode = LocalStorageMode::store;
    store->tick();
    ASSERT_NE(stored(*older), nullptr);
    ASSERT_NE(stored(*newer), nullptr);
    EXPECT_EQ(stored(*older)->audioFile, *older + ".pcm");
    // Written and queued for upload oldest first, whatever the order of saving.
    const std::vector<std::string> expected {"upload " + *older + " S-older", "upload " + *newer + " S-newer"};
    EXPECT_EQ(sync->calls, expected);
}

TEST_F(HistoryStoreTest, HeldSavesVanishWhenTheModeTurnsOutToBeNever)
{
    mode.reset();
    store->saveFailed(saved(recording(60), 6'000));
    const auto cancelled = store->saveCancelled(saved(recording(10), 1'000));
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(store->recovery(*cancelled));

    mode = LocalStorageMode::never;
    store->tick();
    EXPECT_EQ(backend->writes(), 0);
    // Going back to a storing mode shows that the tick in the never mode discarded the held saves
    // and did not merely pass over them.
    mode = LocalStorageMode::store;
    store->tick();
    EXPECT_TRUE(backend->entries().empty());
}

TEST_F(HistoryStoreTest, HeldRecordingsAreCappedOldestFirstAndTheirTextsKept)
{
    mode.reset();
    // Four failed recordings of 50 s each: 6.4 MB, over the 4.8 MB limit.
    std::vector<std::string> ids;
    for (int index = 0; index < 4; ++index) {
        clock += seconds(60);
        store->saveFailed(saved(recording(500), 50'000));
        // Relies on the fixture numbering entries from E1 in the order of saving.
        ids.push_back(std::string("E").append(std::to_string(index + 1)));
    }
    mode = LocalStorageMode::store;
    store->tick();

    ASSERT_EQ(backend->entries().size(), 4U);
    // One recording is 500 * 3,200 = 1.6 million bytes. Dropping the oldest leaves three, exactly
    // 4.8 million, which still fits: the limit itself is allowed. The entry loses its audio but
    // keeps its status.
    EXPECT_EQ(stored(ids[0])->audioFile, std::nullopt);
    EXPECT_EQ(stored(ids[0])->status, HistoryStatus::failed);
    for (std::size_t index = 1; index < ids.size(); ++index) {
        SCOPED_TRACE(ids[index]);
        EXPECT_EQ(stored(ids[index])->audioFile, ids[index] + ".pcm");
        EXPECT_EQ(backend->audioFiles().at(ids[index] + ".pcm").size(), 500U * 3200U);
    }
    EXPECT_EQ(backend->audioFiles().size(), 3U);
}

TEST_F(HistoryStoreTest, RetentionRunsHourlyAndAtEveryModeChange)
{
    store->saveDelivered(delivered("kept"));
    store->tick();
    EXPECT_EQ(backend->retentionRuns(), 1);
    // One second short of the hour nothing runs; the next second makes it 3,600 and the count
    // rises.
    clock += seconds(3'599);
    store->tick();
    EXPECT_EQ(backend->retentionRuns(), 1);
    clock += seconds(1);
    store->tick();
    EXPECT_EQ(backend->retentionRuns(), 2);

    // The clock stands still here, so the change of mode alone brings on this pass.
    mode = LocalStorageMode::day;
    store->tick();
    // Entries older than a day, then recordings older than 14 days.
    EXPECT_EQ(backend->retentionRuns(), 4);
    EXPECT_EQ(backend->entries().size(), 1U);

    // The never mode empties the backend itself, and the sync is told to drop the uploads that
    // pointed at stored entries.
    mode = LocalStorageMode::never;
    store->tick();
    EXPECT_TRUE(backend->entries().empty());
    EXPECT_EQ(sync->calls, std::vector<std::string> {"forget stored uploads"});
    // The text delivered in this run can still be pasted.
    EXPECT_EQ(store->latest().text, "kept");
}

TEST_F(HistoryStoreTest, AFailedOpenIsTriedAgainAfterAMinute)
{
    int openings = 0;
    store->setOnOpened([&] { ++openings; });
    // While this is set, opening the backend fails. The tick before start must not even try.
    backend->setFailure(std::make_exception_ptr(std::runtime_error("disk")));
    store->tick();
    EXPECT_EQ(backend->opens(), 0) << "no open before start";
    store->start();
    EXPECT_EQ(backend->opens(), 1);
    EXPECT_EQ(openings, 0) << "a failed open is not told as opened";
    clock += seconds(59);
    store->tick();
    EXPECT_EQ(backend->opens(), 1);

    // Lifted before the direct writes below, which stand for entries an earlier run left. Of the
    // two, the open should queue only the one that owes an upload.
    backend->setFailure(nullptr);
    backend->write(historyEntry("nothing-owed"), std::nullopt);
    HistoryEntry owed = historyEntryWithAudio("owed", ".pcm");
    owed.serverId = "S-owed";
    owed.needsUpload = true;
    backend->write(owed, Bytes(10, 1));
    backend->setOpenResult(HistoryOpenResult::reset);
    int resets = 0;
    store->setOnReset([&] { ++resets; });
    // 59 + 1 = 60 s since the failed try, so this tick opens again. The reset result is reported
    // once, next to the ordinary notice of opening.
    clock += seconds(1);
    store->tick();
    EXPECT_EQ(backend->opens(), 2);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(sync->calls, std::vector<std::string> {"upload owed S-owed"});
    store->tick();
    EXPECT_EQ(backend->opens(), 2);
}

TEST_F(HistoryStoreTest, TheOwnerFollowsTheAccountAndSignOutWipes)
{
    store->start();
    account = "a";
    store->tick();
    // A second tick with the same account must not bind again.
    store->tick();
    EXPECT_EQ(backend->owner(), "a");
    EXPECT_EQ(backend->binds(), 1);
    account = "b";
    store->tick();
    // Losing the account without a sign-out leaves the owner as it was: still "b", with no third
    // bind.
    account.reset();
    store->tick();
    EXPECT_EQ(backend->owner(), "b");
    EXPECT_EQ(backend->binds(), 2);

    store->saveDelivered(delivered("private"));
    store->signOut();
    EXPECT_EQ(backend->wipes(), 1);
    EXPECT_TRUE(backend->entries().empty());
    EXPECT_EQ(store->latest().text, std::nullopt);
    EXPECT_EQ(sync->calls, std::vector<std::string> {"reset"});
    // The same account as before the sign-out, yet the wiped backend has to be opened and bound
    // afresh.
    account = "b";
    store->tick();
    EXPECT_EQ(backend->opens(), 2);
    EXPECT_EQ(backend->binds(), 3);
}

TEST_F(HistoryStoreTest, OnlyTheTwoLatestRecordingsStayInMemory)
{
    // With the backend failing nothing gets stored, so recovery can be answered from memory alone.
    backend->setFailure(std::make_exception_ptr(std::runtime_error("disk")));
    const auto first = store->saveCancelled(saved(recording(1), 1'000));
    const auto second = store->saveCancelled(saved(recording(1), 1'000));
    const auto third = store->saveCancelled(saved(recording(1), 1'000));
    EXPECT_FALSE(store->recovery(*first));
    EXPECT_TRUE(store->recovery(*second));
    EXPECT_TRUE(store->recovery(*third));

    // Handling the second again moves it to the front instead of duplicating it.
    store->saveCancelled(saved({}, 1'000, second));
    // The second now stands in front of the third, so this new recording pushes out the third.
    // Without the move the second would have gone.
    store->saveCancelled(saved(recording(1), 1'000));
    EXPECT_TRUE(store->recovery(*second));
    EXPECT_FALSE(store->recovery(*third));
}

TEST_F(HistoryStoreTest, StoredPcmIsCutIntoBlocksAgain)
{
    store->saveFailed(saved({Bytes(7'000, 3)}, 6'000));
    // A new store has nothing in memory and must read the stored file. That is one run of 7,000
    // bytes, cut into 3,200 + 3,200 + 600; the last block may be short.
    auto fresh = makeStore();
    const auto retry = fresh->latestFailed();
    ASSERT_TRUE(retry);
    std::vector<std::size_t> sizes;
    for (const Bytes& block : retry->recording)
        sizes.push_back(block.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t> {3'200, 3'200, 600}));
    EXPECT_EQ(retry->entryId, "E1");
}

TEST_F(HistoryStoreTest, DeliveredAudioBecomesAacAndAFailedEncodingKeepsOnlyWhatMustBeUploaded)
{
    struct Case {
        const char* name;
        Bytes aac;
        std::optional<std::string> historyId;
        std::optional<std::string> audioFile;
    };
    // An empty aac stands for a failed encoding, and audioFile holds just the suffix, to which the
    // entry's id is added below. Raw audio is kept after a failure when a server id is present,
    // because the upload still needs it; otherwise the entry stays without audio.
    const Case cases[] = {
        {"encoded", Bytes {0xAA, 0xC0}, std::nullopt, ".m4a"},
        {"failed, upload owed", {}, "S1", ".pcm"},
        {"failed, nothing owed", {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        encoder->answer = c.aac;
        const auto id = store->saveDelivered(delivered("text", recording(2), c.historyId));
        ASSERT_TRUE(id);
        const HistoryEntry* entry = stored(*id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->audioFile, c.audioFile ? std::optional(*id + *c.audioFile) : std::nullopt);
        if (c.audioFile == ".m4a") {
            EXPECT_EQ(backend->audioFiles().at(*id + ".m4a"), c.aac);
        }
        EXPECT_EQ(backend->audioFiles().count(*id + ".pcm"), c.audioFile == ".pcm" ? 1U : 0U);
    }
    // Failed recordings stay raw so that they can be sent again.
    encoder->inputs.clear();
    // The encoder would answer now, so empty inputs prove that it was not asked. Three deliveries
    // came before, which makes this entry E4.
    encoder->answer = Bytes {1};
    store->saveFailed(saved(recording(2), 6'000));
    EXPECT_TRUE(encoder->inputs.empty());
    EXPECT_EQ(stored("E4")->audioFile, "E4.pcm");
}

TEST_F(HistoryStoreTest, ChangeNoticesFollowTheirWrites)
{
    int notices = 0;
    std::size_t entriesWhenTold = 0;
    store->setOnChange([&] {
        ++notices;
        // Counted at the moment of the notice: a notice sent ahead of its write would see 0
        // entries.
        entriesWhenTold = backend->entries().size();
    });
    store->saveDelivered(delivered("one"));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(entriesWhenTold, 1U);
}

TEST(DispatchHistoryQueue, ASyncFromTheQueueItselfRunsInPlace)
{
    DispatchHistoryQueue queue("history test");
    // The inner sync is called from the queue's own work. Waiting for its turn there would
    // deadlock, since the outer work could not end; run in place it gives 7, and the outer adds 1.
    const int answer = queue.sync([&] { return queue.sync([] { return 7; }) + 1; });
    EXPECT_EQ(answer, 8);
}

TEST_F(HistoryStoreTest, AStoreOnThreadedQueuesAnswersAfterItsWrites)
{
    auto io = std::make_shared<DispatchHistoryQueue>("io");
    auto encode = std::make_shared<DispatchHistoryQueue>("encode");
    HistoryStore threaded(HistoryStore::Collaborators {
        .backend = backend,
        .mode = [] { return std::optional(LocalStorageMode::store); },
        .now = [this] { return clock; },
        .newId = [] { return std::string("T1"); },
        .encoder = encoder,
        .io = io,
        .encodeQueue = encode,
    });
    // A failed recording is not encoded, so the io queue alone decides when this entry is stored.
    threaded.saveFailed(saved(recording(2), 6'000));
    // The lookup waits on the io queue for the write queued before it.
    const auto retry = threaded.latestFailed();
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->entryId, "T1");
    EXPECT_NE(stored("T1"), nullptr);
}

} // namespace
} // namespace zorvi::fixtures
