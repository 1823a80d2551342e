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

TEST(PreferencesSaveWatch, TellsOnceOnTheMainThreadAndRetriesOnlyUntilTheDiskTakesItAgain)
{
    QTemporaryDir dir;
    // A file where the preferences folder should be fails every write, whoever runs the test.
    const fs::path blocker = fs::path(dir.path().toStdString()) / "blocker";
    std::ofstream(blocker) << "not a folder";
    std::atomic<std::int64_t> seconds {1'700'000'000};
    auto defaults = JsonFileDefaults::open(
        blocker / "defaults.json", Diagnostics::silent(), [&seconds] { return fromUnixSeconds(seconds.load()); });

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
        fs::remove(blocker);
        seconds += 15;
        EXPECT_TRUE(test::waitUntil([&] { return !defaults->unsaved(); }));
        EXPECT_TRUE(test::waitUntil([&] { return !watch.retrying(); }));
    }
    defaults.reset();
    auto reopened = JsonFileDefaults::open(blocker / "defaults.json");
    EXPECT_EQ(reopened->string("theme"), "dark");
    EXPECT_EQ(reopened->integer("volume"), 3);
    EXPECT_EQ(shown.size(), 1u);
}

TEST(PreferencesSaveWatch, TriesAgainAWriteThatFailedBeforeItStarted)
{
    QTemporaryDir dir;
    const fs::path blocker = fs::path(dir.path().toStdString()) / "blocker";
    std::ofstream(blocker) << "not a folder";
    std::atomic<std::int64_t> seconds {1'700'000'000};
    auto defaults = JsonFileDefaults::open(
        blocker / "defaults.json", Diagnostics::silent(), [&seconds] { return fromUnixSeconds(seconds.load()); });
    defaults->set("theme", "dark");
    defaults->flush();
    ASSERT_TRUE(defaults->unsaved());

    app::PreferencesSaveWatch watch(
        defaults, [](const Notice&) {}, std::chrono::milliseconds(10));
    EXPECT_TRUE(watch.retrying());
    fs::remove(blocker);
    seconds += 15;
    EXPECT_TRUE(test::waitUntil([&] { return !defaults->unsaved() && !watch.retrying(); }));
}

} // namespace
