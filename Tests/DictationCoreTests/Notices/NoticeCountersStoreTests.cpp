/*
 * Checks how the show counters of notices are kept as JSON data under one preferences key and how
 * a NoticeQueue carries on from them. The fixture's store and the queues built in its tests share
 * one InMemoryDefaults, so what one saves another reads. Loading is lenient about totals out of
 * range, which are clamped, and strict about shape: one malformed counter empties the whole
 * result. A queue reads the counters through its store and writes them back when it shows a
 * notice.
 */
#include "Notices/NoticeQueue.h"
#include "Notices/UserDefaultsNoticeCountersStore.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryNoticeCountersStore.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

class NoticeCountersPreference : public testing::Test {
protected:
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    UserDefaultsNoticeCountersStore store {defaults};

    // Puts raw text in place as data, past save(), so that a test can store JSON that save() would
    // not write.
    void storeText(std::string_view json) { defaults->set("noticeCounters.v1", bytesOf(json)); }
};

TEST_F(NoticeCountersPreference, SavesCompactJsonThatLoadsBack)
{
    const NoticeCounters counters {{{"dontTap", {4, {1700000000.5, 1700000100}}}, {"cancelled", {1, {}}}}};
    store.save(counters);
    const auto data = defaults->data("noticeCounters.v1");
    ASSERT_TRUE(data.has_value());
    const std::string text(data->begin(), data->end());
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << text;
    EXPECT_EQ(parseJson(text), Json::parse(R"({"kinds":{"cancelled":{"total":1,"shows":[]},
        "dontTap":{"total":4,"shows":[1700000000.5,1700000100.0]}}})"));
    EXPECT_EQ(store.load(), counters);
}

TEST_F(NoticeCountersPreference, LoadsClampedValuesOrEmptyCounters)
{
    struct Case {
        const char* name;
        std::optional<std::string_view> stored;
        NoticeCounters expected;
    };
    // One bad counter costs the good ones too: in the row without shows, a is complete but b is
    // not, and the result is empty rather than a alone. The last row is empty because the JSON
    // parser rejects 1e999 as an overflowing number, while -5 parses and is raised to 0.
    const std::vector<Case> cases {
        {"missing", std::nullopt, {}},
        {"not JSON", "{kinds", {}},
        {"no kinds", R"({})", {}},
        {"a counter without shows", R"({"kinds":{"a":{"total":1,"shows":[]},"b":{"total":2}}})", {}},
        {"a counter without total", R"({"kinds":{"a":{"shows":[]}}})", {}},
        {"a show that is no number", R"({"kinds":{"a":{"total":1,"shows":["x"]}}})", {}},
        {"a fractional total", R"({"kinds":{"a":{"total":1.5,"shows":[]}}})", {}},
        {"negative total", R"({"kinds":{"a":{"total":-5,"shows":[10]}}})", {{{"a", {0, {10}}}}}},
        {"the largest total", R"({"kinds":{"a":{"total":9223372036854775807,"shows":[]}}})",
            {{{"a", {NoticeCounters::maxTotal, {}}}}}},
        {"too large a show", R"({"kinds":{"a":{"total":2,"shows":[1e999]}}})", {}},
    };
    for (const Case& c : cases) {
        defaults->removeAll();
        if (c.stored)
            storeText(*c.stored);
        EXPECT_EQ(store.load(), c.expected) << c.name;
    }
    defaults->set("noticeCounters.v1", R"({"kinds":{}})");
    EXPECT_EQ(store.load(), NoticeCounters {}) << "a string rather than data";
}

// A total stored at the end of the range must neither wrap when counted on
// nor let a capped notice through when notices of its kind are waiting.
TEST_F(NoticeCountersPreference, AHugeStoredTotalStillCapsAndCountsOn)
{
    storeText(R"({"kinds":{"recoverCancelled":{"total":9223372036854775807,"shows":[]},)"
              R"("cancelled":{"total":9223372036854775807,"shows":[]}}})");
    const TimePoint now = fromUnixSeconds(1'700'000'000);
    NoticeQueue queue(
        std::make_shared<UserDefaultsNoticeCountersStore>(defaults), [now] { return now; }, [] { return "UTC"; },
        [](NoticeCategory) { return true; }, [] { return true; });
    EXPECT_FALSE(queue.allows(NoticeKind::recoverCancelled, NoticePolicy::recoverCancelled));
    ASSERT_TRUE(queue.offer(NoticeKind::cancelled, NoticePolicy::always));
    // The notice was shown at once and counted in memory, one past maxTotal; reading the counters
    // back clamps the total to maxTotal again.
    EXPECT_EQ(queue.counters().kinds.at("cancelled").total, NoticeCounters::maxTotal + 1);
    EXPECT_EQ(store.load().kinds.at("cancelled").total, NoticeCounters::maxTotal);
}

TEST(NoticeCounters, DecodingDropsNonFiniteShows)
{
    Json stored = Json::parse(R"({"kinds":{"a":{"total":2,"shows":[]}}})");
    // JSON text cannot spell NaN or infinity, so they are placed in the parsed tree. Only 20
    // remains, and the total of 2 is not lowered to match.
    stored["kinds"]["a"]["shows"] = {std::nan(""), 20.0, std::numeric_limits<double>::infinity()};
    EXPECT_EQ(NoticeCounters::fromJson(stored), (NoticeCounters {{{"a", {2, {20}}}}}));
}

TEST_F(NoticeCountersPreference, QueueCountersSurviveARestart)
{
    const TimePoint now = fromUnixSeconds(1'700'000'000);
    auto makeQueue = [&] {
        return NoticeQueue(
            std::make_shared<UserDefaultsNoticeCountersStore>(defaults), [now] { return now; }, [] { return "UTC"; },
            [](NoticeCategory) { return true; }, [] { return true; });
    };
    {
        NoticeQueue queue = makeQueue();
        ASSERT_TRUE(queue.offer(NoticeKind::recoverCancelled, NoticePolicy::recoverCancelled));
    }
    // The clock has not moved, and the second queue can know of the earlier show only from the
    // preferences.
    NoticeQueue relaunched = makeQueue();
    EXPECT_EQ(relaunched.counters().kinds.at("recoverCancelled").total, 1);
    EXPECT_FALSE(relaunched.allows(NoticeKind::recoverCancelled, NoticePolicy::recoverCancelled));
}

} // namespace
} // namespace zorvi
