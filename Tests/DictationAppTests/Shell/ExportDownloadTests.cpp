/*
 * Checks the export download from the save dialog to the closing toast, against a test service
 * that records requests and gives prepared answers. The object under test gets its destination,
 * its client and its toast output through callbacks, so the tests steer it by changing plain
 * members.
 */
#include "Shell/ExportDownload.h"

#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/RestClientFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace zorvi::test {
namespace {

using testing::ElementsAre;

// The data panel's download: the save dialog first, then the service.
class ExportDownloadFlowTest : public RestClientFixture {
protected:
    // The callbacks read the members at each call, so a test can change the destination or go
    // offline between two starts.
    app::ExportDownload download {[this] {
                                      ++asks;
                                      return destination;
                                  },
        [this] { return offline ? nullptr : client; }, [this](K key) { toasts.push_back(key); }};

    QTemporaryDir folder;
    std::optional<QString> destination {};
    bool offline {false};
    int asks {0};
    std::vector<K> toasts;
};

TEST_F(ExportDownloadFlowTest, CancellingTheSaveDialogStartsNoDownload)
{
    download.start();
    // Allows time for a stray request to arrive before its absence is checked.
    settle(200);
    EXPECT_EQ(asks, 1);
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(ExportDownloadFlowTest, TheDownloadLandsWhereTheUserSaidAndIsTold)
{
    destination = folder.filePath(QStringLiteral("zorvi-data.zip"));
    service.answer(200, "PK zip bytes");
    download.start();
    ASSERT_TRUE(waitUntil([&] { return !toasts.empty(); }));
    EXPECT_THAT(toasts, ElementsAre(K::exportSaved));
    EXPECT_EQ(service.lastRequest().target, "/v1/export/download");
    QFile saved(*destination);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("PK zip bytes"));

    service.answer(404, R"({"error": {"code": "none", "message": "no export"}})");
    download.start();
    // The toast of the first download is still in the list, so the second outcome is entry two.
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts.back(), K::exportDownloadFailed);

    // Without a client of the service nothing is asked of it.
    offline = true;
    // The failure is reported before start() returns, so no wait is needed here.
    download.start();
    EXPECT_EQ(toasts.back(), K::exportDownloadFailed);
    EXPECT_EQ(toasts.size(), 3U);
}

} // namespace
} // namespace zorvi::test
