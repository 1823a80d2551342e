/*
 * Drives HistoryStore through listing, sending again, deleting, collecting owed uploads and
 * choosing the audio to upload. Tests act on the fixture's store and then look at its backend,
 * sync calls and change notices, or write entries straight into the backend to stand for what is
 * already stored. The store reads the mode and the clock when it is called, so changing either
 * fixture member takes effect at a later call. Entries saved through the store are numbered E1, E2
 * and on in the order of saving.
 */
#include "History/HistoryBackend.h"
#include "HistoryStoreFixture.h"

#include <set>

namespace zorvi::fixtures {
namespace {

using std::chrono::seconds;

TEST_F(HistoryStoreTest, ListingFollowsTheStorageMode)
{
    // The callback writes to a local by reference, so it must run before listAsync returns.
    // Nullopt means it did not run, an empty vector that it got an empty page. With the limit of 1
    // the newest match wins: E1 and E3 both contain "apples", and E3 comes back.
    const auto collect = [&](std::optional<std::string> search) {
        std::optional<std::vector<std::string>> ids;
        store->listAsync(std::nullopt, 1, search, [&](std::vector<HistoryEntry> entries) {
            ids.emplace();
            for (const HistoryEntry& entry : entries)
                ids->push_back(entry.id);
        });
        return ids;
    };
    mode.reset();
    store->saveDelivered(delivered("apples"));
    clock += seconds(1);
    store->saveDelivered(delivered("pears"));
    clock += seconds(1);
    store->saveDelivered(delivered("more apples"));
    // Held entries, filtered and limited like a stored page, answered at once.
    EXPECT_EQ(collect(std::string("apples")), (std::vector<std::string> {"E3"}));
    EXPECT_EQ(store->list(std::nullopt, 10, std::string("pear")).size(), 1U);
    EXPECT_EQ(store->audio("E1"), std::nullopt);

    mode = LocalStorageMode::never;
    EXPECT_EQ(collect(std::nullopt), std::vector<std::string> {});

    // No tick ran in the never mode, so the held saves are still there for this tick to write.
    mode = LocalStorageMode::store;
    store->tick();
    EXPECT_EQ(collect(std::string("apples")), (std::vector<std::string> {"E3"}));
}

TEST_F(HistoryStoreTest, ThePageMaySendAgainADeliveredDictation)
{
    struct Case {
        std::int64_t durationMs;
        HistoryStatus status;
        seconds age;
        bool offered;
    };
    // The limits are 5,000 ms and 14 days: 4,999 ms is refused, and so is 1,209,601 s, one second
    // past 14 * 86,400. A cancelled dictation of 1,000 ms is still offered, so the minimum length
    // does not bind that status.
    const Case cases[] = {
        {5'000, HistoryStatus::done, seconds(13 * 86'400), true},
        {4'999, HistoryStatus::done, seconds(13 * 86'400), false},
        {5'000, HistoryStatus::done, seconds(1'209'601), false},
        {1'000, HistoryStatus::cancelled, seconds(0), true},
        {4'999, HistoryStatus::failed, seconds(0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toRaw(c.status)) + " " + std::to_string(c.durationMs));
        HistoryEntry entry = historyEntryWithAudio("X", ".pcm", clock - c.age);
        entry.status = c.status;
        entry.durationMs = c.durationMs;
        backend->write(entry, Bytes(100, 1));
        EXPECT_EQ(store->sendAgainTarget("X").has_value(), c.offered);
    }
}

TEST_F(HistoryStoreTest, DeletingTellsTheSyncAndThePageExceptInTheNeverMode)
{
    int notices = 0;
    store->setOnChange([&] { ++notices; });
    const auto id = store->saveDelivered(delivered("secret", {}, "S1"));
    // The save gave a notice of its own; both records are cleared so that what follows counts the
    // deletion alone.
    notices = 0;
    sync->calls.clear();
    store->deleteEntry(*id);
    EXPECT_TRUE(backend->entries().empty());
    EXPECT_EQ(sync->calls, std::vector<std::string> {"delete S1"});
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(store->latest().text, std::nullopt);

    mode = LocalStorageMode::never;
    const auto unstored = store->saveDelivered(delivered("gone", {}, "S2"));
    sync->calls.clear();
    store->deleteEntry(*unstored);
    // Still 1 after both a save and a deletion: in the never mode neither gives a notice, though
    // the text in memory goes all the same.
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(sync->calls.empty());
    EXPECT_FALSE(store->canPasteLatest());

    // Written past the store, as an entry from before the mode changed. deleteAll has to clear the
    // backend even in the never mode.
    backend->write(historyEntry("left behind"), std::nullopt);
    store->deleteAll();
    EXPECT_TRUE(backend->entries().empty());
    EXPECT_EQ(sync->calls, std::vector<std::string> {"delete all"});
    EXPECT_EQ(notices, 2);
}

TEST_F(HistoryStoreTest, PendingUploadsWalkEveryPageWithoutSkippingSharedDates)
{
    // 450 entries, seven to a date, so that dates straddle the page boundaries.
    std::set<std::string> owed;
    for (int index = 0; index < 450; ++index) {
        // Entries 196 to 202 share the date clock - 28 s, so a page ending after 200 entries cuts
        // through them. Going on from the date alone would skip or repeat some of the seven.
        HistoryEntry entry = historyEntry(std::string("e").append(std::to_string(index)), clock - seconds(index / 7));
        if (index % 3 == 0) {
            entry.serverId = std::string("S").append(std::to_string(index));
            entry.needsUpload = true;
            owed.insert(entry.id);
        }
        backend->write(entry, std::nullopt);
    }
    const int readsBefore = backend->pageReads();
    const auto waiting = store->pendingUploads();
    // Pages of 200 give reads of 200, 200 and 50 entries; the short one ends the walk.
    EXPECT_EQ(backend->pageReads() - readsBefore, 3);
    std::set<std::string> found;
    for (const HistoryEntry& entry : waiting)
        found.insert(entry.id);
    EXPECT_EQ(found, owed);
    // The set hides duplicates, so the sizes are compared as well.
    EXPECT_EQ(waiting.size(), owed.size());
    EXPECT_TRUE(std::is_sorted(waiting.begin(), waiting.end(),
        [](const HistoryEntry& left, const HistoryEntry& right) { return left.createdAt > right.createdAt; }));

    backend->deleteAll();
    for (int index = 0; index < 200; ++index)
        backend->write(historyEntry(std::string("f").append(std::to_string(index)), clock), std::nullopt);
    const int readsOfFull = backend->pageReads();
    EXPECT_TRUE(store->pendingUploads().empty());
    // A full page cannot show that it was the last, so exactly 200 entries cost a second, empty
    // read.
    EXPECT_EQ(backend->pageReads() - readsOfFull, 2);
}

TEST_F(HistoryStoreTest, UploadSourcesAndEncodingForUpload)
{
    HistoryEntry aac = historyEntryWithAudio("aac", ".m4a");
    backend->write(aac, Bytes {1, 2});
    HistoryEntry empty = historyEntryWithAudio("empty", ".pcm");
    backend->write(empty, Bytes {});
    HistoryEntry pcm = historyEntryWithAudio("pcm", ".pcm");
    pcm.needsUpload = true;
    pcm.serverId = "S1";
    backend->write(pcm, Bytes(6'400, 5));

    EXPECT_EQ(store->uploadSource("aac"), HistoryStore::UploadSource(HistoryUploadAudio(HistoryUploadAac {{1, 2}})));
    EXPECT_EQ(store->uploadSource("empty"), HistoryStore::UploadSource(HistoryUploadAudio(HistoryUploadGone {})));
    EXPECT_EQ(store->uploadSource("unknown"), HistoryStore::UploadSource(HistoryUploadAudio(HistoryUploadGone {})));
    EXPECT_EQ(store->uploadSource("pcm"), HistoryStore::UploadSource(HistoryStore::NeedsEncoding {Bytes(6'400, 5)}));

    // Without an encoded result the upload waits and the raw file stays, so a later try can still
    // encode it. Once the encoder answers, the stored recording becomes the .m4a as well.
    EXPECT_EQ(store->encodeForUpload("pcm"), HistoryUploadAudio(HistoryUploadWaiting {}));
    EXPECT_EQ(stored("pcm")->audioFile, "pcm.pcm");
    encoder->answer = Bytes {0xAA};
    EXPECT_EQ(store->encodeForUpload("pcm"), HistoryUploadAudio(HistoryUploadAac {{0xAA}}));
    EXPECT_EQ(stored("pcm")->audioFile, "pcm.m4a");
    EXPECT_EQ(store->encodeForUpload("unknown"), HistoryUploadAudio(HistoryUploadGone {}));

    EXPECT_EQ(store->encode(recording(2)), Bytes {0xAA});
    EXPECT_EQ(encoder->inputs.back().size(), 6'400U);
}

TEST_F(HistoryStoreTest, AFinishedUploadKeepsTheAudioAndADroppedOneLosesIt)
{
    store->saveFailed(saved(recording(60), 6'000));
    HistoryEntry owed = historyEntryWithAudio("owed", ".m4a");
    owed.serverId = "S1";
    owed.needsUpload = true;
    backend->write(owed, Bytes {1});
    store->uploadFinished("owed");
    EXPECT_FALSE(stored("owed")->needsUpload);
    EXPECT_EQ(backend->audioFiles().count("owed.m4a"), 1U);

    // Makes the last check meaningful: E1 can be retried until its upload is dropped.
    ASSERT_TRUE(store->latestFailed());
    store->dropUpload("E1");
    EXPECT_EQ(stored("E1")->audioFile, std::nullopt);
    EXPECT_EQ(backend->audioFiles().count("E1.pcm"), 0U);
    // Neither the stored file nor the recording in memory can serve a retry now.
    EXPECT_FALSE(store->latestFailed());
}

} // namespace
} // namespace zorvi::fixtures
