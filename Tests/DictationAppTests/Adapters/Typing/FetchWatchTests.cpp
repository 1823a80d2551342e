// What becomes of a paste into a target that cannot be read, once the
// insertion returned: the fetch it waits for, and the clipboard after a miss.
#include "Adapters/Typing/FetchWatch.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/FakeClipboard.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvi::test {
namespace {

using namespace std::chrono_literals;

class FetchWatching : public testing::Test {
protected:
    FetchWatching()
    {
        QObject::connect(&watch, &FetchWatch::notFetched, [this](const std::string& said, bool onClipboard) {
            told.push_back({said, onClipboard});
        });
    }

    // Our paste offers `spaced` on the clipboard and is watched for `limit`.
    void paste(const std::string& spaced, const std::string& said, std::chrono::milliseconds limit = 50ms)
    {
        clipboard.write({{QStringLiteral("text/plain"), QByteArray::fromStdString(spaced)}});
        watch.watch({&clipboard, clipboard.dataRequests(), FetchWatch::markOf(clipboard), FetchWatch::markOf(clipboard),
                        said, [this](bool fetched) { endings.push_back(fetched); }},
            limit);
    }

    struct Told {
        std::string said;
        bool onClipboard;
        bool operator==(const Told&) const = default;
    };

    FakeClipboard clipboard;
    int writes = 0;
    FetchWatch watch {clipboard, [this] { ++writes; }};
    std::vector<bool> endings;
    std::vector<Told> told;
};

TEST_F(FetchWatching, AFetchEndsTheWatchAsItArrivesAndTheTextIsNoMiss)
{
    paste(" fetched words", "fetched words", 60s);
    ASSERT_TRUE(watch.watching());
    clipboard.fetch();
    EXPECT_FALSE(watch.watching());
    EXPECT_EQ(endings, std::vector<bool> {true});
    settle();
    EXPECT_EQ(told, std::vector<Told> {});
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(clipboard.plainText(), " fetched words") << "the paste's own ending restores, not the watch";
}

// A paste never fetched leaves the text as said (without the blank that
// spaced it) on the clipboard, unless the clipboard changed since the paste:
// the user's copy, or a newer text of ours, stays as it is and no copy is
// claimed.
TEST_F(FetchWatching, AMissLeavesTheTextAsSaidUnlessTheClipboardChangedSinceThePaste)
{
    struct Case {
        const char* name;
        std::function<void(FakeClipboard&)> meanwhile;
        std::string clipboardAfter;
        bool onClipboard;
    };
    const std::vector<Case> cases {
        {"untouched", [](FakeClipboard&) {}, "missed words", true},
        {"the user copied", [](FakeClipboard& board) { board.copiedElsewhere("the user's copy"); }, "the user's copy",
            false},
        {"a newer text of ours",
            [](FakeClipboard& board) {
                board.write({{QStringLiteral("text/plain"), QByteArrayLiteral("newer words")}});
            },
            "newer words", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        told.clear();
        endings.clear();
        paste(" missed words", "missed words");
        each.meanwhile(clipboard);
        ASSERT_TRUE(waitUntil([&] { return !told.empty(); }, 10000));
        EXPECT_EQ(endings, std::vector<bool> {false});
        EXPECT_EQ(clipboard.plainText(), each.clipboardAfter);
        EXPECT_EQ(told, (std::vector<Told> {{"missed words", each.onClipboard}}));
    }
}

// A verdict that comes while another paste is under way is told only after
// it, and only as true as the clipboard is then: the later paste's text took
// the clipboard. One that comes while nothing is pasted is told at once.
TEST_F(FetchWatching, AMissIsToldOnceNothingIsPastedAndOnlyAsTrueAsTheClipboardIsThen)
{
    watch.hold();
    paste(" first", "first");
    watch.await();
    EXPECT_EQ(clipboard.plainText(), "first");
    settle();
    EXPECT_EQ(told, std::vector<Told> {}) << "held while the next paste runs";
    clipboard.write({{QStringLiteral("text/plain"), QByteArrayLiteral("second")}});
    watch.release();
    ASSERT_TRUE(waitUntil([&] { return !told.empty(); }, 10000));
    EXPECT_EQ(told, (std::vector<Told> {{"first", false}}));

    told.clear();
    watch.hold();
    paste(" third", "third", 60s);
    watch.end();
    watch.release();
    ASSERT_TRUE(waitUntil([&] { return !told.empty(); }, 10000));
    EXPECT_EQ(told, (std::vector<Told> {{"third", true}}));
}

// Two misses in a row: each is told when its own verdict comes, and each was
// true then.
TEST_F(FetchWatching, TwoMissesInARowAreToldEachAtItsOwnVerdict)
{
    paste(" one", "one");
    ASSERT_TRUE(waitUntil([&] { return !told.empty(); }, 10000));
    EXPECT_EQ(told, (std::vector<Told> {{"one", true}}));
    EXPECT_EQ(clipboard.plainText(), "one");
    paste(" two", "two");
    ASSERT_TRUE(waitUntil([&] { return told.size() == 2; }, 10000));
    EXPECT_EQ(told.back(), (Told {"two", true}));
    EXPECT_EQ(clipboard.plainText(), "two");
    EXPECT_EQ(writes, 2) << "each copy counted as ours";
}

// Waiting for the verdict keeps the event loop running, so that a fetch
// that comes meanwhile is served and ends the wait.
TEST_F(FetchWatching, AWaitForTheVerdictServesAFetchThatComesMeanwhile)
{
    paste(" late words", "late words", 60s);
    QTimer::singleShot(100, [this] { clipboard.fetch(); });
    watch.await();
    EXPECT_FALSE(watch.watching());
    EXPECT_EQ(endings, std::vector<bool> {true});
}

} // namespace
} // namespace zorvi::test
