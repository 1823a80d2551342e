#include "History/EncryptedFileHistoryBackend.h"
#include "History/HistoryCipher.h"
#include "HistoryStore/DispatchHistoryQueue.h"
#include "HistoryStoreFixture.h"
#include "Twins/InMemoryFileSystem.h"
#include "Twins/InMemoryHistoryKey.h"

#include <chrono>
#include <deque>
#include <thread>

namespace zorvi::fixtures {
namespace {

namespace fs = std::filesystem;

// Holds its work until the test runs it, one piece at a time.
class HeldQueue final : public HistoryQueue {
public:
    void async(Work work) override { m_held.push_back(std::move(work)); }
    bool runOne()
    {
        if (m_held.empty())
            return false;
        Work work = std::move(m_held.front());
        m_held.pop_front();
        work();
        return true;
    }
    void runAll()
    {
        while (runOne()) { }
    }

protected:
    void runAndWait(const Work& work) override { work(); }

private:
    std::deque<Work> m_held;
};

// A store over the encrypted file backend on the in-memory disk, opened again
// over what an earlier run left in its folder.
class HistoryStoreOnFilesTest : public ::testing::Test {
protected:
    std::shared_ptr<EncryptedFileHistoryBackend> backend() const
    {
        return std::make_shared<EncryptedFileHistoryBackend>(
            folder, std::make_shared<InMemoryHistoryKey>(key, InMemoryHistoryKey::Origin::stored), files);
    }

    std::unique_ptr<HistoryStore> storeWith(std::shared_ptr<HistoryQueue> encodeQueue,
        std::shared_ptr<HistoryQueue> io = std::make_shared<InlineHistoryQueue>())
    {
        return std::make_unique<HistoryStore>(HistoryStore::Collaborators {
            .backend = backend(),
            .mode = [] { return std::optional(LocalStorageMode::store); },
            .now = [] { return historyEpoch(); },
            .newId = [this] { return "N" + std::to_string(++made); },
            .encoder = encoder,
            .io = std::move(io),
            .encodeQueue = std::move(encodeQueue),
        });
    }

    // What a run killed between writing its entries and encoding their recordings left.
    void leaveRawRecordings()
    {
        auto earlier = backend();
        earlier->write(historyEntryWithAudio("older", ".pcm", historyEpoch() - std::chrono::minutes(2)), olderPcm);
        earlier->write(historyEntryWithAudio("newer", ".pcm", historyEpoch() - std::chrono::minutes(1)), newerPcm);
        HistoryEntry failed = historyEntryWithAudio("failed", ".pcm");
        failed.status = HistoryStatus::failed;
        earlier->write(failed, Bytes(10, 3));
        earlier->write(historyEntryWithAudio("encoded", ".m4a"), aac);
    }

    bool onDisk(const std::string& name) const { return files->exists(folder / name); }

    std::shared_ptr<InMemoryFileSystem> files {std::make_shared<InMemoryFileSystem>()};
    const fs::path folder {"/data/Zorvi/history"};
    const Bytes key {HistoryCipher::newKey()};
    const Bytes olderPcm = Bytes(6400, 1);
    const Bytes newerPcm = Bytes(3200, 2);
    const Bytes aac = bytesOf("aac");
    std::shared_ptr<FixedEncoder> encoder {std::make_shared<FixedEncoder>()};
    int made {0};
};

TEST_F(HistoryStoreOnFilesTest, RawRecordingsLeftByAKilledRunAreEncodedOnceTheStoreHasOpened)
{
    leaveRawRecordings();
    encoder->answer = aac;
    auto store = storeWith(std::make_shared<InlineHistoryQueue>());
    store->start();

    EXPECT_EQ(encoder->inputs, (std::vector<Bytes> {olderPcm, newerPcm})) << "oldest first, nothing else";
    for (const std::string id : {"older", "newer"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(store->entry(id)->audioFile, id + ".m4a");
        EXPECT_EQ(store->audio(id), aac) << "the player gets the compressed recording";
        EXPECT_FALSE(onDisk(id + ".pcm"));
    }
    // A failed recording stays raw, to be sent again.
    EXPECT_EQ(store->entry("failed")->audioFile, "failed.pcm");
    EXPECT_TRUE(onDisk("failed.pcm"));
    EXPECT_EQ(store->audio("encoded"), aac);
}

TEST_F(HistoryStoreOnFilesTest, LeftoversWaitBehindOpeningAndLetLaterRecordingsPass)
{
    leaveRawRecordings();
    encoder->answer = aac;
    auto encodeQueue = std::make_shared<HeldQueue>();
    auto store = storeWith(encodeQueue);
    store->start();
    EXPECT_TRUE(encoder->inputs.empty()) << "nothing encoded on the way of opening";

    // A dictation right after the start is stored at once, raw until its turn.
    const Bytes spoken(3200, 9);
    const auto id
        = store->saveDelivered(DeliveredDictation {.text = "first", .recording = {spoken}, .durationMs = 6'000});
    ASSERT_TRUE(id);
    EXPECT_EQ(store->entry(*id)->audioFile, *id + ".pcm");

    encodeQueue->runAll();
    EXPECT_EQ(encoder->inputs, (std::vector<Bytes> {olderPcm, spoken, newerPcm}))
        << "one leftover at a time, each behind the work that came meanwhile";
    EXPECT_EQ(store->entry(*id)->audioFile, *id + ".m4a");
    EXPECT_EQ(store->entry("newer")->audioFile, "newer.m4a");
}

TEST_F(HistoryStoreOnFilesTest, LeftoversStopWithTheStore)
{
    leaveRawRecordings();
    encoder->answer = aac;
    auto encodeQueue = std::make_shared<HeldQueue>();
    auto store = storeWith(encodeQueue);
    store->start();
    ASSERT_TRUE(encodeQueue->runOne());
    store.reset();
    encodeQueue->runAll();
    EXPECT_EQ(encoder->inputs, std::vector<Bytes> {olderPcm});
    EXPECT_EQ(backend()->get("newer")->audioFile, "newer.pcm") << "left whole for the next run";
    EXPECT_TRUE(onDisk("newer.pcm"));
}

// A run killed between a new recording and its entry left a recording no entry
// names. It goes when the store opens; the recordings entries name stay, and so
// does that of a dictation that ends while the store opens, whichever runs first.
TEST_F(HistoryStoreOnFilesTest, OpeningRemovesTheRecordingNoEntryNamesButNoneOfADictationUnderWay)
{
    enum class Order { openingFirst, dictationFirst };
    for (const Order order : {Order::openingFirst, Order::dictationFirst}) {
        SCOPED_TRACE(order == Order::openingFirst ? "ended while the store opens" : "ended before it opens");
        files = std::make_shared<InMemoryFileSystem>();
        leaveRawRecordings();
        encoder->answer = aac;
        files->writePrivate(folder / "lost.pcm", HistoryCipher::seal(Bytes(83'000, 5), key));
        auto io = std::make_shared<HeldQueue>();
        auto store = storeWith(std::make_shared<InlineHistoryQueue>(), io);
        const std::vector<Bytes> spoken {Bytes(3200, 8), Bytes(3200, 9)};
        if (order == Order::openingFirst)
            store->start();
        const std::optional<std::string> cancelled
            = store->saveCancelled(SavedRecording {.recording = spoken, .durationMs = 200});
        if (order == Order::dictationFirst)
            store->start();
        io->runAll();

        EXPECT_FALSE(onDisk("lost.pcm"));
        ASSERT_TRUE(cancelled);
        Bytes whole = spoken[0];
        whole.insert(whole.end(), spoken[1].begin(), spoken[1].end());
        EXPECT_EQ(store->audio(*cancelled), whole);
        EXPECT_EQ(store->audio("failed"), Bytes(10, 3));
        EXPECT_EQ(store->audio("encoded"), aac);
    }
}

// The io queue outlives the store (another part holds it) and the encode
// queue went with it: the opening still runs, but queues no leftovers.
TEST_F(HistoryStoreOnFilesTest, AnOpeningThatRunsAfterTheStoreWentEncodesNothing)
{
    leaveRawRecordings();
    encoder->answer = aac;
    auto io = std::make_shared<HeldQueue>();
    auto store = storeWith(std::make_shared<InlineHistoryQueue>(), io);
    store->start();
    store.reset();
    io->runAll();
    EXPECT_TRUE(encoder->inputs.empty());
    EXPECT_EQ(backend()->get("newer")->audioFile, "newer.pcm") << "left whole for the next run";
}

// On queues of their own, as in the application, the store their only owner,
// let go at different points of its opening and its leftovers: every queued
// piece of work ends with the queues, and each entry keeps a whole recording.
TEST_F(HistoryStoreOnFilesTest, AStoreLetGoWhileItsLeftoversRunEndsWithItsQueues)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        files = std::make_shared<InMemoryFileSystem>();
        leaveRawRecordings();
        encoder->answer = aac;
        auto store = storeWith(std::make_shared<DispatchHistoryQueue>("test.history.encode"),
            std::make_shared<DispatchHistoryQueue>("test.history"));
        store->start();
        std::this_thread::sleep_for(std::chrono::microseconds(100 * round));
        store.reset();

        for (const std::string id : {"older", "newer"}) {
            const std::optional<HistoryEntry> entry = backend()->get(id);
            ASSERT_TRUE(entry && entry->audioFile) << id;
            EXPECT_TRUE(backend()->audio(id)) << id;
        }
    }
}

TEST_F(HistoryStoreOnFilesTest, AnEntryThatCannotBeWrittenLeavesNoRecordingBehind)
{
    encoder->answer = aac;
    auto store = storeWith(std::make_shared<InlineHistoryQueue>());
    store->start();
    files->refuse(InMemoryFileSystem::Operation::write, folder / "N1.json");
    files->refuse(InMemoryFileSystem::Operation::write, folder / "N2.json");
    store->saveDelivered(DeliveredDictation {.text = "delivered", .recording = {Bytes(3200, 1)}, .durationMs = 6'000});
    store->saveFailed(SavedRecording {.recording = {Bytes(3200, 2)}, .durationMs = 6'000});
    for (const std::string name : {"N1.pcm", "N1.m4a", "N2.pcm"}) {
        EXPECT_FALSE(onDisk(name)) << name;
    }
}

} // namespace
} // namespace zorvi::fixtures
