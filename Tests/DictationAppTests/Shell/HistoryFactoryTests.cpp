/*
 * Builds a complete set of history parts through HistoryFactory over a temporary folder, a fixed
 * key and a fake service, then checks what reaches the disk, the service and the feed. A test
 * calls make() for one run of the application; a second call over the same folder, key and service
 * plays the next run. Completions and encoded recordings arrive later, so the tests turn the event
 * loop with waitUntil or flush the store with drain before they look. The store and the sync meet
 * only through the parts that make() returns.
 */
#include "Shell/HistoryFactory.h"

#include "AACAudioEncoder.h"
#include "AppTestSupport/EventLoop.h"
#include "FFmpegM4ACodec.h"
#include "History/HistoryApiPort.h"
#include "History/HistoryCalendar.h"
#include "History/HistoryFeed.h"
#include "History/HistoryReadPort.h"
#include "History/ServerHistoryPage.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/HistorySync.h"
#include "QtSupport/MainQueue.h"
#include "TestSupport/PlantedFifo.h"
#include "Twins/InMemoryHistoryKey.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace zorvi::app {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;

// The service's history as a fake: every write answers "ok", the list
// answers the rows given; completions come later, on the main thread.
class FakeHistoryService final : public HistoryApiPort, public HistoryReadPort {
public:
    void uploadAudio(const std::string&, const Bytes&, Completion completion) override { answer(completion); }
    void deleteEntry(const std::string& serverId, Completion completion) override
    {
        // The id is noted when the request is made, not when it is answered: a non-empty list
        // proves a request and says nothing of its completion.
        deleted.push_back(serverId);
        answer(completion);
    }
    void deleteAll(Completion completion) override { answer(completion); }
    void patch(const std::string&, const HistoryPatch&, Completion completion) override { answer(completion); }
    void list(const std::string&, std::int64_t,
        std::function<void(HistoryApiResult, std::optional<ServerHistoryPage>)> completion) override
    {
        // The page is copied into the posted closure, so rows must be set before the list is asked
        // for, and later changes do not alter an answer already on its way.
        postToMain(
            [completion, page = ServerHistoryPage {rows, std::nullopt}] { completion(HistoryApiResult::ok, page); });
    }
    void audio(const std::string&, std::function<void(HistoryApiResult, std::optional<Bytes>)> completion) override
    {
        // The one request that fails: the fake never supplies a recording, so one that a test
        // reads back came from the local store.
        postToMain([completion] { completion(HistoryApiResult::failed, std::nullopt); });
    }
    void report(const std::string&, std::function<void(HistoryApiResult)> completion) override { answer(completion); }

    std::vector<ServerHistoryRow> rows;
    std::vector<std::string> deleted;

private:
    static void answer(const Completion& completion)
    {
        // The completion is copied because the reference may be gone by the time the main thread
        // runs the closure.
        postToMain([completion] { completion(HistoryApiResult::ok); });
    }
};

// One second of a 440 Hz tone, 16 kHz mono 16-bit.
std::vector<Bytes> toneSecond()
{
    Bytes pcm;
    for (int n = 0; n < 16000; ++n) {
        // The amplitude of 8000 stays well inside 16 bits. At n = 9 the sine is about 0.9999, and
        // the cast cuts the product down to 7999.
        const auto sample = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * n / 16000.0));
        // Low byte first: 7999 is 0x1f3f and goes in as 0x3f, 0x1f.
        pcm.push_back(static_cast<std::uint8_t>(sample & 0xff));
        pcm.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
    }
    // The whole second is a single chunk of 16000 samples, 32000 bytes.
    return {pcm};
}

std::string fileText(const fs::path& file)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HistoryFactoryTest : public ::testing::Test {
protected:
    HistoryFactory::Parts make(std::optional<LocalStorageMode> mode = LocalStorageMode::store)
    {
        // The folder, key and service are the fixture's own, so another call finds what an earlier
        // run left behind. The mode is captured by value and stays valid after this method
        // returns.
        return HistoryFactory::make(HistoryFactory::Setup {
            .supportDir = support,
            .key = key,
            .encoder = std::make_shared<AACAudioEncoder>(support / "encode", std::make_shared<FFmpegM4ACodec>()),
            .api = service,
            .reader = service,
            .deviceId = "device-under-test",
            .mode = [mode] { return mode; },
            .account = [] { return std::optional<std::string>("account-1"); },
            .cloudStorageOn = [] { return true; },
            .onMain = postToMain,
        });
    }

    // Waits until the store's queued file work has reached the disk.
    static void drain(HistoryStore& store) { store.list(std::nullopt, 1, std::nullopt); }

    // Must stay declared before support, whose path is taken from it. Being the first member it is
    // also destroyed last, and the folder is removed with it.
    QTemporaryDir temporary;
    fs::path support {temporary.path().toStdString()};
    std::shared_ptr<InMemoryHistoryKey> key {
        std::make_shared<InMemoryHistoryKey>(Bytes(32, 0x5a), InMemoryHistoryKey::Origin::stored)};
    std::shared_ptr<FakeHistoryService> service {std::make_shared<FakeHistoryService>()};
};

TEST_F(HistoryFactoryTest, ADeliveredDictationIsSealedWithItsRecordingAndFoundByTheNextRun)
{
    {
        // The enclosing block ends the first run, so its store is gone before the next one opens
        // the same folder.
        auto parts = make();
        parts.store->start();
        DeliveredDictation delivered;
        delivered.text = "a sentence kept secret";
        delivered.recording = toneSecond();
        delivered.durationMs = 1000;
        delivered.context.appId = "org.example.Editor";
        ASSERT_TRUE(parts.store->saveDelivered(delivered));
        // The recording is encoded on its own queue, then written on the file queue.
        ASSERT_TRUE(waitUntil([&] {
            // A single drain ahead of the wait would not do, because the encoder may queue the
            // write after it. Each pass flushes what has been queued so far and then looks again.
            drain(*parts.store);
            for (const auto& file : fs::directory_iterator(support / "history"))
                if (file.path().extension() == ".m4a")
                    return true;
            return false;
        })) << "the recording was stored as AAC";
    }

    int files = 0;
    for (const auto& file : fs::directory_iterator(support / "history")) {
        ++files;
        // The search runs over the raw bytes of each file, so an entry written as plain text would
        // be caught by its last word.
        EXPECT_EQ(fileText(file.path()).find("secret"), std::string::npos) << file.path();
    }
    // The exact count also fails on a temporary file left behind in the folder.
    EXPECT_EQ(files, 3) << "store.check, the entry and its recording";

    auto next = make();
    next.store->start();
    const auto entries = next.store->list(std::nullopt, 10, std::nullopt);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries.front().final, "a sentence kept secret");
    // The dictation carried only an app id, and the entry gives it back as the name.
    EXPECT_EQ(entries.front().appName, "org.example.Editor");
    ASSERT_TRUE(next.store->audio(entries.front().id));
}

// The "never" mode builds the same folder and key; the store decides what it keeps.
TEST_F(HistoryFactoryTest, TheNeverModeKeepsNothingOnDisk)
{
    auto parts = make(LocalStorageMode::never);
    parts.store->start();
    DeliveredDictation delivered;
    delivered.text = "not kept";
    // Saving reports success in this mode too; that nothing was kept shows only in the empty list
    // and the folder.
    ASSERT_TRUE(parts.store->saveDelivered(delivered));
    drain(*parts.store);
    EXPECT_TRUE(parts.store->list(std::nullopt, 10, std::nullopt).empty());
    bool anyEntry = false;
    // Iterating over a missing folder throws, and a run that creates no folder is fine here. A
    // file with the .check extension may exist; anything else counts as an entry.
    if (fs::exists(support / "history"))
        for (const auto& file : fs::directory_iterator(support / "history"))
            anyEntry = anyEntry || file.path().extension() != ".check";
    EXPECT_FALSE(anyEntry);
}

TEST_F(HistoryFactoryTest, DeletionsOwedToTheServiceSurviveARestart)
{
    ASSERT_FALSE(fs::exists(support / "history-deletes.json"));
    {
        auto parts = make();
        parts.sync->deleteOnServer("server-row-1");
        // The file must be there as soon as deleteOnServer returns, with no wait between, so that
        // a run ending at this point still owes the deletion.
        ASSERT_TRUE(fs::exists(support / "history-deletes.json"));
    }
    auto next = make();
    next.sync->tick();
    ASSERT_TRUE(waitUntil([&] { return !service->deleted.empty(); }));
    // The fake outlives both runs and collects the requests of either, so the exact comparison
    // also catches a row deleted twice.
    EXPECT_EQ(service->deleted, std::vector<std::string> {"server-row-1"});
}

// A pipe planted at the deletions file is not waited for: the sync starts
// with no deletions owed and replaces the pipe with its own file.
TEST_F(HistoryFactoryTest, APipeAtTheDeletionsFileIsNotWaitedFor)
{
    fixtures::PlantedFifo pipe(support / "history-deletes.json");
    {
        auto parts = make();
        parts.sync->tick();
        pipe.returned();
        EXPECT_FALSE(pipe.hung()) << "reading the deletions waited for a writer";
        parts.sync->deleteOnServer("server-row-3");
    }
    // symlink_status looks at the entry itself, so a link leading to a regular file would not pass
    // for one.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(support / "history-deletes.json")));
    EXPECT_NE(fileText(support / "history-deletes.json").find("server-row-3"), std::string::npos);
}

// The feed hides the rows the sync deleted, and only while the sync exists.
TEST_F(HistoryFactoryTest, TheFeedHidesWhatTheSyncDeletedWhileTheSyncLives)
{
    ServerHistoryRow row;
    row.id = "server-row-2";
    row.createdAt = systemNow()();
    row.final = "from another device";
    service->rows = {row};
    auto parts = make();
    bool refreshed = false;
    parts.feed->refresh([&] { refreshed = true; });
    ASSERT_TRUE(waitUntil([&] { return refreshed; }));
    // Asks the feed anew at each call, so a deletion shows without another refresh.
    const auto shown = [&] { return parts.feed->list({}, systemNow()(), HistoryCalendar {}, false).all.size(); };
    EXPECT_EQ(shown(), 1U);

    parts.sync->deleteOnServer("server-row-2");
    EXPECT_EQ(shown(), 0U);

    // The feed outlives the sync here. No refresh follows, so the row that reappears is the one
    // fetched earlier: it was hidden, not dropped.
    parts.store.reset();
    parts.sync.reset();
    EXPECT_EQ(shown(), 1U) << "without the sync nothing is hidden";
}

} // namespace
} // namespace zorvi::app
