#include "History/HistoryFeed.h"
#include "History/HistoryTombstones.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/HistorySync.h"
#include "HistoryStore/InlineHistoryQueue.h"
#include "Ports/AudioEncoderPort.h"
#include "Adapters/Service/HistoryApiAdapter.h"
#include "Adapters/Service/ProfileClient.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/FakeTokens.h"
#include "AppTestSupport/StandInServer.h"
#include "Twins/InMemoryHistoryBackend.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

using namespace zorvi;
using namespace zorvi::test;

namespace {

// Answers a fixed stand-in for an M4A file.
class FixedEncoder final : public AudioEncoderPort {
public:
    // Ignores the samples and returns four bytes, so the audio size reported by the server can be
    // compared with a known number.
    Bytes encodeAAC(const Bytes& pcm16kMono) override
    {
        static_cast<void>(pcm16kMono);
        return Bytes {'m', '4', 'a', '!'};
    }
};

QJsonObject seededRow(const char* id, const char* createdAt, const char* final)
{
    return QJsonObject {{"id", id}, {"createdAt", createdAt}, {"final", final}};
}

// One round of the sync and the feed through the real REST client against the stand-in service.
TEST(HistorySyncRound, UploadsPatchesDeletesAndListsThroughTheService)
{
    StandInServer server;
    ASSERT_TRUE(server.isRunning());
    // S1 matches the dictation saved below, S2 is there to be deleted, and S3 has no local entry,
    // so it must come out as a server row.
    server.post(QStringLiteral("/test/history"),
        QJsonObject {{"rows",
            QJsonArray {seededRow("S1", "2024-05-01T10:00:00Z", "hello"),
                seededRow("S2", "2024-05-01T09:00:00Z", "delete me"),
                seededRow("S3", "2024-05-01T08:00:00Z", "from another device")}}});

    QNetworkAccessManager network;
    app::ProfileClientOptions options;
    options.deviceId = [] { return std::string("device-1234"); };
    auto client = std::make_shared<app::ProfileClient>(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port())),
        std::make_shared<FakeTokens>(server.token()), &network, options);
    auto api = std::make_shared<app::HistoryApiAdapter>(client);

    auto backend = std::make_shared<InMemoryHistoryBackend>();
    // One queue object serves the store's io and encodeQueue and the sync's io, so all three share
    // the same ordering.
    auto queue = std::make_shared<InlineHistoryQueue>();
    auto store = std::make_shared<HistoryStore>(HistoryStore::Collaborators {
        .backend = backend,
        .mode = [] { return std::optional(LocalStorageMode::store); },
        .encoder = std::make_shared<FixedEncoder>(),
        .io = queue,
        .encodeQueue = queue,
    });
    auto tombstones = std::make_shared<HistoryTombstones>(HistoryTombstones::inMemory());
    auto sync = HistorySync::make(HistorySync::Collaborators {
        .api = api,
        .store = store,
        .cloudStorageOn = [] { return true; },
        .account = [] { return std::optional<std::string>("account-1"); },
        .tombstones = tombstones,
        .io = queue,
    });

    DeliveredDictation dictation;
    dictation.text = "hello";
    // 3,200 bytes are 1,600 samples of 16 bits, which at 16 kHz mono last 100 ms and agree with
    // durationMs.
    dictation.recording = {Bytes(3'200, 1)};
    dictation.durationMs = 100;
    // The historyId names the server row, which is what ties this local entry to the seeded S1.
    dictation.details.historyId = "S1";
    const auto id = store->saveDelivered(dictation);
    ASSERT_TRUE(id);
    // The new text differs from the seeded "hello", so finding "hello there" on the server proves
    // that the edit was sent.
    store->update(*id, std::nullopt, std::nullopt, std::string("hello there"), std::nullopt, std::nullopt);
    store->deleteServerCopy("S2");

    // The sync is ticked on each poll because answers arrive through the event loop and may leave
    // more work for a later tick. Both counters must be zero in the same poll.
    ASSERT_TRUE(waitUntil([&] {
        sync->tick();
        return sync->pendingUploads() == 0 && sync->pendingDeletes() == 0;
    }));
    const QJsonObject seen = server.get(QStringLiteral("/test/history"));
    const QJsonArray rows = seen.value("rows").toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toObject().value("id").toString(), "S1");
    EXPECT_EQ(rows.at(0).toObject().value("final").toString(), "hello there");
    // The four bytes are the encoder's output, so the encoded audio was uploaded and not the 3,200
    // bytes of samples.
    EXPECT_EQ(seen.value("audio").toObject().value("S1").toInt(), 4);
    EXPECT_FALSE(backend->entries().at(*id).needsUpload);
    EXPECT_TRUE(tombstones->pending("account-1").empty());

    HistoryFeed feed(HistoryFeed::Collaborators {
        .api = api,
        .deviceId = "device-1234",
        .cloudStorageOn = [] { return true; },
        .mode = [] { return std::optional(LocalStorageMode::store); },
        .hidden = [sync] { return sync->goneServerIds(); },
    });
    // The callback carries no result, so it only marks the end of the refresh, and failed() has to
    // be asked separately.
    bool refreshed = false;
    feed.refresh([&] { refreshed = true; });
    ASSERT_TRUE(waitUntil([&] { return refreshed; }));
    EXPECT_FALSE(feed.failed());
    ASSERT_EQ(feed.serverRows().size(), 2U);
    // The uploaded dictation shows once, as the local entry, with the service's audio.
    const HistoryList list
        = feed.list(store->list(std::nullopt, 50, std::nullopt), systemNow()(), HistoryCalendar {}, false);
    // Two server rows and one local entry give two list rows and not three, because S1 and the
    // local entry are folded together.
    ASSERT_EQ(list.all.size(), 2U);
    EXPECT_EQ(list.all.at(0).id, *id);
    EXPECT_TRUE(list.all.at(0).serverAudio);
    EXPECT_EQ(list.all.at(1).id, "S3");
    EXPECT_EQ(list.all.at(1).source, HistoryRowSource::server);
}

} // namespace
