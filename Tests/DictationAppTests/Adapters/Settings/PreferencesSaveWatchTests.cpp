#include "Adapters/Settings/PreferencesSaveWatch.h"
#include "AppTestSupport/EventLoop.h"
#include "Support/JsonFileDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using namespace zorvi;

namespace {

namespace fs = std::filesystem;

// A store whose every write fails until `unblock`: a file where the
// preferences folder should be fails every write, whoever runs the test.
struct BlockedStore {
    QTemporaryDir dir;
    fs::path blocker {fs::path(dir.path().toStdString()) / "blocker"};
    std::atomic<std::int64_t> seconds {1'700'000'000};
    std::shared_ptr<JsonFileDefaults> defaults;

    BlockedStore()
    {
        std::ofstream(blocker) << "not a folder";
        defaults = JsonFileDefaults::open(
            blocker / "defaults.json", Diagnostics::silent(), [this] { return fromUnixSeconds(seconds.load()); });
    }

    // The disk takes the file again, and the next try is due.
    void unblock()
    {
        fs::remove(blocker);
        seconds += 15;
    }
};

TEST(PreferencesSaveWatch, TellsOnceOnTheMainThreadAndRetriesOnlyUntilTheDiskTakesItAgain)
{
    BlockedStore store;
    auto& defaults = store.defaults;

    std::vector<Notice> shown;
    int offMainThread = 0;
    {
        app::PreferencesSaveWatch watch(
            defaults,
            [&](const Notice& notice) {
                offMainThread += QThread::currentThread() != QCoreApplication::instance()->thread();
                shown.push_back(notice);
            },
            std::chrono::milliseconds(10));
        // Nothing to try again yet: the watch wakes no one.
        EXPECT_FALSE(watch.retrying());
        defaults->set("theme", "dark");
        ASSERT_TRUE(test::waitUntil([&] { return !shown.empty(); }));
        EXPECT_TRUE(test::waitUntil([&] { return watch.retrying(); }));
        defaults->set("volume", 3);
        defaults->flush();
        test::settle(100);
        EXPECT_EQ(shown, std::vector<Notice> {Notice(NoticeKind::preferencesNotSaved)});
        EXPECT_EQ(offMainThread, 0);

        // Once the disk takes the file again, the watch's next due try saves it, and it stops trying.
        store.unblock();
        EXPECT_TRUE(test::waitUntil([&] { return !defaults->unsaved(); }));
        EXPECT_TRUE(test::waitUntil([&] { return !watch.retrying(); }));
    }
    defaults.reset();
    auto reopened = JsonFileDefaults::open(store.blocker / "defaults.json");
    EXPECT_EQ(reopened->string("theme"), "dark");
    EXPECT_EQ(reopened->integer("volume"), 3);
    EXPECT_EQ(shown.size(), 1u);
}

TEST(PreferencesSaveWatch, TriesAgainAWriteThatFailedBeforeItStarted)
{
    BlockedStore store;
    store.defaults->set("theme", "dark");
    store.defaults->flush();
    ASSERT_TRUE(store.defaults->unsaved());

    app::PreferencesSaveWatch watch(
        store.defaults, [](const Notice&) {}, std::chrono::milliseconds(10));
    EXPECT_TRUE(watch.retrying());
    store.unblock();
    EXPECT_TRUE(test::waitUntil([&] { return !store.defaults->unsaved() && !watch.retrying(); }));
}

} // namespace
