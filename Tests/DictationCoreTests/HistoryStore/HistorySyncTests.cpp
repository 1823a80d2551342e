/*
 * Tests how HistorySync sends uploads, deletions and text patches to the service, and what it
 * keeps when the service fails or refuses. Work is queued by calls, tick sends it, and the
 * scripted api holds the completion until the test answers, so the test decides what happens
 * between a request and its result. Deletions are also written as tombstones, by account, to a
 * file that here is an optional in memory; they come back from it after a reset. Retries and ages
 * follow the fixture's clock. The closing tests check the backoff and the tombstone file by
 * themselves.
 */
#include "History/HistoryApiPort.h"
#include "History/HistoryTombstones.h"
#include "HistoryStore/HistorySync.h"
#include "HistoryStoreFixture.h"

#include <cstring>
#include <deque>
#include <nlohmann/json.hpp>

namespace zorvi::fixtures {
namespace {

using std::chrono::seconds;

// Writes down each request and keeps its completion until the test answers it.
class ScriptedHistoryApi final : public HistoryApiPort {
public:
    void uploadAudio(const std::string& serverId, const Bytes& m4a, Completion completion) override
    {
        // Notes the size in place of the bytes: "upload S1 2" is a two-byte recording for S1.
        record("upload " + serverId + " " + std::to_string(m4a.size()), std::move(completion));
    }
    void deleteEntry(const std::string& serverId, Completion completion) override
    {
        record("delete " + serverId, std::move(completion));
    }
    void deleteAll(Completion completion) override { record("delete all", std::move(completion)); }
    void patch(const std::string& serverId, const HistoryPatch& patch, Completion completion) override
    {
        record("patch " + serverId + " " + patch.final.value_or(""), std::move(completion));
    }

    // Answers the oldest request still waiting.
    void answer(HistoryApiResult result)
    {
        // A failed assertion returns from answer, so front() is not reached on an empty queue.
        ASSERT_FALSE(waiting.empty());
        Completion completion = std::move(waiting.front());
        // Removed before it is called, because a completion may send the next request, which adds
        // to this same queue.
        waiting.pop_front();
        completion(result);
    }

    std::vector<std::string> requests;
    std::deque<Completion> waiting;

private:
    void record(std::string request, Completion completion)
    {
        requests.push_back(std::move(request));
        waiting.push_back(std::move(completion));
    }
};

class HistorySyncTest : public HistoryStoreTest {
protected:
    HistorySyncTest()
    {
        // The shared pointer is always set; the optional inside is empty while no file has been
        // written. File and tombstones must exist before makeSync hands the tombstones on.
        file = std::make_shared<std::optional<Bytes>>();
        tombstones = std::make_shared<HistoryTombstones>(
            [this] { return *file; }, [this](const Bytes& bytes) { *file = bytes; });
        historySync = makeSync();
    }

    std::shared_ptr<HistorySync> makeSync()
    {
        return HistorySync::make(HistorySync::Collaborators {
            .api = api,
            .store = shared,
            .cloudStorageOn = [this] { return cloudOn; },
            .account = [this] { return account; },
            .tombstones = tombstones,
            .now = [this] { return clock; },
            .io = std::make_shared<InlineHistoryQueue>(),
        });
    }

    // Tells a file that was not written, "(none)", from one whose tombstones are all gone, "{}".
    std::string fileText() const { return *file ? std::string((*file)->begin(), (*file)->end()) : "(none)"; }

    bool cloudOn {true};
    std::shared_ptr<ScriptedHistoryApi> api {std::make_shared<ScriptedHistoryApi>()};
    std::shared_ptr<HistoryStore> shared {makeStore()};
    std::shared_ptr<std::optional<Bytes>> file;
    std::shared_ptr<HistoryTombstones> tombstones;
    std::shared_ptr<HistorySync> historySync;
};

TEST_F(HistorySyncTest, ADeleteWithoutAnAccountIsAdoptedByTheFirstKnownAccount)
{
    // With no account there is no key to file the deletion under, so it waits in memory until a
    // tick knows one.
    historySync->deleteOnServer("S1");
    EXPECT_EQ(fileText(), "(none)");
    account = "a";
    historySync->tick();
    EXPECT_EQ(fileText(), R"({"a":[{"serverId":"S1"}]})");
    EXPECT_EQ(api->requests, std::vector<std::string> {"delete S1"});
    api->answer(HistoryApiResult::ok);
    EXPECT_EQ(fileText(), "{}");
    EXPECT_EQ(historySync->pendingDeletes(), 0U);
    // A confirmed deletion leaves the file and the queue, but its id is still reported as gone.
    EXPECT_EQ(historySync->goneServerIds(), std::set<std::string> {"S1"});
}

TEST_F(HistorySyncTest, DeleteAllHidesEveryServiceRowUntilTheServiceConfirms)
{
    historySync->enqueue("E9", "S9", clock);
    // Without an account this still clears the queued upload, but unlike a single deletion it is
    // not kept for a later account.
    historySync->deleteAllOnServer();
    EXPECT_EQ(historySync->pendingUploads(), 0U);
    EXPECT_EQ(historySync->pendingDeletes(), 0U);
    EXPECT_EQ(historySync->serverRowsHiddenBefore(), std::nullopt);

    account = "a";
    historySync->patchOnServer("S1", HistoryPatch {.final = "x"});
    historySync->patchOnServer("S2", HistoryPatch {.final = "y"});
    const TimePoint calledAt = clock;
    historySync->deleteAllOnServer();
    // A tombstone without a serverId stands for delete-all. The two patches queued before it are
    // dropped: the tick below sends a single request.
    EXPECT_EQ(fileText(), R"({"a":[{}]})");
    EXPECT_EQ(historySync->serverRowsHiddenBefore(), TimePoint::max());
    // A single deletion next to a pending delete-all adds nothing, but the file is written again.
    *file = std::nullopt;
    historySync->deleteOnServer("S3");
    EXPECT_EQ(fileText(), R"({"a":[{}]})");

    // Separates the time of the call from that of the answer. Once confirmed, rows are hidden up
    // to the call, so a row made in these five seconds is not hidden.
    clock += seconds(5);
    historySync->tick();
    EXPECT_EQ(api->requests, std::vector<std::string> {"delete all"});
    api->answer(HistoryApiResult::ok);
    EXPECT_EQ(historySync->serverRowsHiddenBefore(), calledAt);
}

TEST_F(HistorySyncTest, DeletionsStillGoWithCloudStorageOffAndPatchesAreDropped)
{
    account = "a";
    historySync->patchOnServer("S1", HistoryPatch {.final = "x"});
    historySync->deleteOnServer("S2");
    // S1 was patched before the switch and S3 after it, which covers patches already queued as
    // well as new ones.
    cloudOn = false;
    historySync->patchOnServer("S3", HistoryPatch {.final = "y"});
    historySync->tick();
    EXPECT_EQ(api->requests, std::vector<std::string> {"delete S2"});
    api->answer(HistoryApiResult::ok);
    cloudOn = true;
    historySync->tick();
    EXPECT_EQ(api->requests.size(), 1U) << "the patches were dropped";
}

TEST_F(HistorySyncTest, ADeleteRefusedForCloudStorageComesBackFromTheFileAfterSignIn)
{
    account = "a";
    historySync->deleteOnServer("S1");
    historySync->tick();
    // This refusal stops the sync and empties its queue, but the tombstone stays in the file.
    // After the reset below it is read back, and S1 is sent a second time.
    api->answer(HistoryApiResult::cloudStorageOff);
    EXPECT_TRUE(historySync->stopped());
    EXPECT_EQ(historySync->pendingDeletes(), 0U);
    EXPECT_EQ(fileText(), R"({"a":[{"serverId":"S1"}]})");

    historySync->reset();
    EXPECT_FALSE(historySync->stopped());
    historySync->tick();
    EXPECT_EQ(api->requests, (std::vector<std::string> {"delete S1", "delete S1"}));
}

TEST_F(HistorySyncTest, FailedUploadsBackOffAndOldOnesAreGivenUp)
{
    encoder->answer = Bytes {0xAA, 0xBB};
    const auto id = shared->saveDelivered(delivered("hello", recording(2), "S1"));
    api->requests.clear();
    std::vector<int> waits;
    for (int attempt = 1; attempt <= 5; ++attempt) {
        int waited = 0;
        // Ticks once for each second of the test clock until a request goes out, so waited is the
        // delay in seconds. The first attempt follows no failure and is not recorded.
        while (api->waiting.empty()) {
            historySync->tick();
            if (api->waiting.empty()) {
                clock += seconds(1);
                ++waited;
            }
        }
        if (attempt > 1)
            waits.push_back(waited);
        // The fifth request stays open here and is answered with ok below.
        if (attempt < 5)
            api->answer(HistoryApiResult::failed);
    }
    // The delay after failure n is backoff(n): 60 s, then doubled each time.
    EXPECT_EQ(waits, (std::vector<int> {60, 120, 240, 480}));
    EXPECT_EQ(api->requests.front(), "upload S1 2");
    api->answer(HistoryApiResult::ok);
    EXPECT_FALSE(stored(*id)->needsUpload);
    EXPECT_EQ(stored(*id)->audioFile, *id + ".m4a");
    EXPECT_EQ(historySync->pendingUploads(), 0U);

    // A dictation older than the audio retention is given up without a request.
    HistoryEntry old = historyEntryWithAudio("old", ".pcm", clock - seconds(1'209'601));
    old.serverId = "S-old";
    old.needsUpload = true;
    backend->write(old, Bytes(10, 1));
    historySync->enqueue("old", "S-old", old.createdAt);
    // Queuing the same entry twice counts once.
    historySync->enqueue("old", "S-old", old.createdAt);
    EXPECT_EQ(historySync->pendingUploads(), 1U);
    const std::size_t sent = api->requests.size();
    // The entry is 14 days and one second old. Giving it up also removes its audio and its upload
    // flag, so it is not owed again.
    historySync->tick();
    EXPECT_EQ(api->requests.size(), sent);
    EXPECT_EQ(historySync->pendingUploads(), 0U);
    EXPECT_EQ(stored("old")->audioFile, std::nullopt);
    EXPECT_FALSE(stored("old")->needsUpload);
}

TEST_F(HistorySyncTest, MemoryUploadsAreCappedAgedAndEncodedOnce)
{
    historySync->enqueue("E1", "S-stored", clock);
    for (int index = 0; index < 11; ++index)
        historySync->enqueue(std::string("M").append(std::to_string(index)), recording(1), clock);
    // One stored upload and ten from memory: the eleventh memory upload pushed out M0, and the
    // stored one does not count towards that limit.
    EXPECT_EQ(historySync->pendingUploads(), 11U);

    encoder->answer = Bytes {7, 7, 7};
    historySync->tick();
    // The stored entry has no audio: its upload is gone; the oldest memory upload was dropped.
    EXPECT_TRUE(api->requests.empty());
    historySync->tick();
    EXPECT_EQ(api->requests, std::vector<std::string> {"upload M1 3"});
    api->answer(HistoryApiResult::failed);
    const std::size_t encodings = encoder->inputs.size();
    // The wait after a first failure is 60 s, so the retry is due exactly now.
    clock += seconds(60);
    historySync->tick();
    EXPECT_EQ(api->requests.back(), "upload M1 3");
    EXPECT_EQ(encoder->inputs.size(), encodings) << "a retry sends the bytes encoded before";
    api->answer(HistoryApiResult::cloudStorageOff);
    EXPECT_TRUE(historySync->stopped());
    // Together with the 60 s above the memory uploads are 3,660 s old, past their hour.
    clock += seconds(3'600);
    historySync->tick();
    historySync->settingsChanged();
    historySync->tick();
    EXPECT_EQ(historySync->pendingUploads(), 0U) << "memory uploads last an hour";
}

TEST_F(HistorySyncTest, FlushingDeletesCompletesAfterTheLastAnswer)
{
    account = "a";
    int completions = 0;
    // With nothing to delete the completion runs at once.
    historySync->flushDeletes([&] { ++completions; });
    EXPECT_EQ(completions, 1);

    for (const char* id : {"S1", "S2", "S3"})
        historySync->deleteOnServer(id);
    historySync->flushDeletes([&] { ++completions; });
    // Flushing sends all the deletions together, where ticks wait for the answer to one before
    // sending the next.
    EXPECT_EQ(api->requests.size(), 3U);
    api->answer(HistoryApiResult::ok);
    api->answer(HistoryApiResult::failed);
    EXPECT_EQ(completions, 1);
    // Any kind of answer counts towards completion, but the tombstones differ: ok and rejected
    // remove theirs, while failed keeps S2 for a later try.
    api->answer(HistoryApiResult::rejected);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(fileText(), R"({"a":[{"serverId":"S2"}]})");
}

TEST_F(HistorySyncTest, AnAnswerAfterAResetOnlyRemovesItsTombstone)
{
    account = "a";
    historySync->deleteOnServer("S1");
    historySync->tick();
    // S1 is still unanswered at this point. The reset must let the next deletion go out without
    // waiting for it.
    historySync->reset();
    historySync->deleteOnServer("S2");
    historySync->tick();
    EXPECT_EQ(api->requests, (std::vector<std::string> {"delete S1", "delete S2"}));
    // The answer to the first belongs to the earlier sign-in.
    api->answer(HistoryApiResult::ok);
    EXPECT_EQ(fileText(), R"({"a":[{"serverId":"S2"}]})");
    // S1 came back from the file at the new sign-in and stays queued.
    EXPECT_EQ(historySync->pendingDeletes(), 2U);
    // Had the late answer been taken for that of S2, the sync would be free and this tick would
    // send a third request.
    historySync->deleteOnServer("S3");
    historySync->tick();
    EXPECT_EQ(api->requests.size(), 2U) << "still busy with the second";
}

TEST(HistorySyncBackoff, DoublesFromAMinuteUpToAnHour)
{
    // The delay is 60 * 2^(attempt - 1), with 0 treated as 1. Attempt 6 gives 60 * 32 = 1,920;
    // attempt 7 would give 3,840 and is held at 3,600. Attempt 400 checks that a huge power still
    // ends at the cap.
    const std::pair<int, double> cases[] = {{0, 60}, {1, 60}, {2, 120}, {6, 1'920}, {7, 3'600}, {400, 3'600}};
    for (const auto& [attempt, expected] : cases)
        EXPECT_EQ(HistorySync::backoff(attempt).count(), expected) << attempt;
}

TEST(HistoryTombstones, AnUnreadableFileStartsEmptyAndIsReplacedAtTheNextSave)
{
    // Each text breaks at a different level: no JSON, no object at the top, no list under the
    // account, an id that is no string, an item that is no object.
    for (const char* text : {"not json", "[]", R"({"a":{}})", R"({"a":[{"serverId":5}]})", R"({"a":["x"]})"}) {
        SCOPED_TRACE(text);
        std::optional<Bytes> file = Bytes(text, text + std::strlen(text));
        HistoryTombstones tombstones([&] { return file; }, [&](const Bytes& bytes) { file = bytes; });
        EXPECT_TRUE(tombstones.pending("a").empty());
        tombstones.add(HistoryTombstone {"S1"}, "a");
        EXPECT_EQ(std::string(file->begin(), file->end()), R"({"a":[{"serverId":"S1"}]})");
    }
    auto memory = HistoryTombstones::inMemory();
    // Adding the same tombstone twice keeps one, and removing one that is not there changes
    // nothing.
    memory.add(HistoryTombstone {"S1"}, "b");
    memory.add(HistoryTombstone {"S1"}, "b");
    memory.remove(HistoryTombstone {"S9"}, "b");
    EXPECT_EQ(memory.pending("b"), std::vector<HistoryTombstone> {HistoryTombstone {"S1"}});
}

} // namespace
} // namespace zorvi::fixtures
