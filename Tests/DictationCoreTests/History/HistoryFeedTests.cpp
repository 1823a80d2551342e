/*
 * Drives HistoryFeed against a scripted read port, so that each test decides when a list request
 * is answered and with what. A refresh passes the gate to the port, the answer fills the server
 * rows, and list turns those into shown rows after applying the hiding rules. The settings are
 * read through callbacks, which lets a test change them between a request and its answer. List
 * answers must be given by hand through answerList, whereas audio and report complete within the
 * call.
 */
#include "History/HistoryFeed.h"
#include "History/HistoryReadPort.h"
#include "TestSupport/HistoryEntries.h"

#include <gtest/gtest.h>

#include <deque>

namespace zorvi {
namespace {

using std::chrono::seconds;

using fixtures::now;

// Keeps each read's completion until the test answers it.
class ScriptedReads final : public HistoryReadPort {
public:
    using ListCompletion = std::function<void(HistoryApiResult, std::optional<ServerHistoryPage>)>;

    void list(const std::string& deviceId, std::int64_t limit, ListCompletion completion) override
    {
        requests.push_back("list " + deviceId + " " + std::to_string(limit));
        lists.push_back(std::move(completion));
    }
    // Bytes are handed over whatever audioResult says, so the feed has to go by the result and
    // drop them when the read failed.
    void audio(
        const std::string& serverId, std::function<void(HistoryApiResult, std::optional<Bytes>)> completion) override
    {
        requests.push_back("audio " + serverId);
        completion(audioResult, Bytes {1, 2, 3});
    }
    void report(const std::string& serverId, std::function<void(HistoryApiResult)> completion) override
    {
        requests.push_back("report " + serverId);
        completion(reportResult);
    }

    void answerList(HistoryApiResult result, std::optional<ServerHistoryPage> page = std::nullopt)
    {
        // The completion leaves the queue before it runs, so one that starts another refresh finds
        // the queue already advanced. A list request must be waiting, since front on an empty
        // deque is undefined.
        ListCompletion completion = std::move(lists.front());
        lists.pop_front();
        completion(result, std::move(page));
    }

    std::vector<std::string> requests;
    std::deque<ListCompletion> lists;
    HistoryApiResult audioResult {HistoryApiResult::ok};
    HistoryApiResult reportResult {HistoryApiResult::ok};
};

ServerHistoryPage pageOf(int rows, std::optional<std::string> next = std::nullopt)
{
    ServerHistoryPage page;
    for (int index = 0; index < rows; ++index) {
        ServerHistoryRow row;
        row.id = std::string("S").append(std::to_string(index));
        // Rows run from newest to oldest one second apart, so S0 is created at now and S99 is 99
        // seconds earlier.
        row.createdAt = now - seconds(index);
        row.final = "text";
        page.rows.push_back(row);
    }
    page.next = std::move(next);
    return page;
}

class HistoryFeedTest : public ::testing::Test {
protected:
    std::vector<std::string> shownIds()
    {
        std::vector<std::string> ids;
        for (const HistoryRow& row : feed.list({}, now, HistoryCalendar {}, false).all)
            ids.push_back(row.id);
        return ids;
    }

    std::shared_ptr<ScriptedReads> reads {std::make_shared<ScriptedReads>()};
    bool cloudOn {true};
    std::optional<LocalStorageMode> mode {};
    std::set<std::string> hidden {};
    std::optional<TimePoint> hiddenBefore {};
    // Declared last because its callbacks read the members above through this: they are
    // initialised before the feed and destroyed after it.
    HistoryFeed feed {HistoryFeed::Collaborators {
        .api = reads,
        .deviceId = "device-1",
        .cloudStorageOn = [this] { return cloudOn; },
        .mode = [this] { return mode; },
        .hidden = [this] { return hidden; },
        .hiddenBefore = [this] { return hiddenBefore; },
    }};
};

TEST_F(HistoryFeedTest, ClosedGateEmptiesTheRowsAtOnce)
{
    EXPECT_TRUE(feed.gateOpen()) << "a mode not yet known counts as open";
    int completions = 0;
    feed.refresh([&] { ++completions; });
    reads->answerList(HistoryApiResult::ok, pageOf(3));
    EXPECT_EQ(feed.serverRows().size(), 3U);

    for (auto close :
        std::vector<std::function<void()>> {[&] { cloudOn = false; }, [&] { mode = LocalStorageMode::never; }}) {
        cloudOn = true;
        mode.reset();
        close();
        feed.refresh([&] { ++completions; });
        EXPECT_TRUE(feed.serverRows().empty());
        EXPECT_TRUE(shownIds().empty());
        EXPECT_EQ(reads->requests.size(), 1U);
    }
    // One completion comes from the answered refresh and one from each of the two closed ones,
    // which finish without sending a request.
    EXPECT_EQ(completions, 3);
    cloudOn = false;
    HistoryRow row;
    row.entry.serverId = "S1";
    HistoryReportResult reported {HistoryReportResult::sent};
    feed.report(row, [&](HistoryReportResult result) { reported = result; });
    EXPECT_EQ(reported, HistoryReportResult::unavailable);
}

TEST_F(HistoryFeedTest, RowsTheSyncDeletedAreHidden)
{
    feed.refresh([] {});
    reads->answerList(HistoryApiResult::ok, pageOf(100, "cursor"));
    EXPECT_EQ(reads->requests, std::vector<std::string> {"list device-1 100"});
    EXPECT_EQ(shownIds().size(), 100U);

    hidden = {"S0"};
    hiddenBefore = now - seconds(98);
    // S98 was created exactly at the hiding date, S99 before it.
    const auto ids = shownIds();
    // Of 100 rows, S0 goes by its id and S98 and S99 by date, which leaves 97. No refresh happens
    // in between, so hiding applies to rows already loaded.
    EXPECT_EQ(ids.size(), 97U);
    EXPECT_EQ(ids.front(), "S1");
    EXPECT_EQ(ids.back(), "S97");
    hiddenBefore = TimePoint::max();
    EXPECT_TRUE(shownIds().empty());
}

TEST_F(HistoryFeedTest, StaleAndFailedAnswersKeepTheirPlace)
{
    feed.refresh([] {});
    reads->answerList(HistoryApiResult::ok, pageOf(2));
    int completions = 0;
    feed.refresh([&] { ++completions; });
    reads->answerList(HistoryApiResult::failed);
    EXPECT_TRUE(feed.failed());
    EXPECT_EQ(feed.serverRows().size(), 2U);

    feed.refresh([&] { ++completions; });
    // The reset comes while a list is pending, so the five rows that arrive later are stale and
    // must be dropped.
    feed.reset();
    reads->answerList(HistoryApiResult::ok, pageOf(5));
    EXPECT_TRUE(feed.serverRows().empty());
    EXPECT_FALSE(feed.failed());

    feed.refresh([&] { ++completions; });
    cloudOn = false;
    reads->answerList(HistoryApiResult::ok, pageOf(5));
    EXPECT_TRUE(feed.serverRows().empty());
    cloudOn = true;
    feed.refresh([&] { ++completions; });
    reads->answerList(HistoryApiResult::cloudStorageOff);
    EXPECT_TRUE(feed.serverRows().empty());
    // Dropped and failed answers still complete: failure, reset, closed gate and cloudStorageOff
    // count one each.
    EXPECT_EQ(completions, 4);
}

TEST_F(HistoryFeedTest, FlaggingAndServiceAudioNeedADeliveredRowWithACopy)
{
    HistoryRow done;
    done.entry.serverId = "S1";
    done.serverAudio = true;
    HistoryRow noCopy;
    HistoryRow undelivered = done;
    undelivered.entry.status = HistoryStatus::failed;

    std::vector<HistoryReportResult> results;
    const auto record = [&](HistoryReportResult result) { results.push_back(result); };
    feed.report(noCopy, record);
    feed.report(undelivered, record);
    feed.report(done, record);
    reads->reportResult = HistoryApiResult::cloudStorageOff;
    feed.report(done, record);
    reads->reportResult = HistoryApiResult::rejected;
    feed.report(done, record);
    using enum HistoryReportResult;
    // The first two rows are turned down without a request. Of the three that reach the port,
    // cloudStorageOff comes back as unavailable and rejected as failed.
    EXPECT_EQ(results, (std::vector<HistoryReportResult> {unavailable, unavailable, sent, unavailable, failed}));

    std::vector<std::optional<Bytes>> audio;
    const auto keep = [&](std::optional<Bytes> bytes) { audio.push_back(std::move(bytes)); };
    HistoryRow withoutFlag = done;
    withoutFlag.serverAudio = false;
    feed.serverAudio(withoutFlag, keep);
    feed.serverAudio(done, keep);
    reads->audioResult = HistoryApiResult::failed;
    feed.serverAudio(done, keep);
    EXPECT_EQ(audio, (std::vector<std::optional<Bytes>> {std::nullopt, Bytes {1, 2, 3}, std::nullopt}));
    EXPECT_EQ(
        reads->requests, (std::vector<std::string> {"report S1", "report S1", "report S1", "audio S1", "audio S1"}));
}

} // namespace
} // namespace zorvi
