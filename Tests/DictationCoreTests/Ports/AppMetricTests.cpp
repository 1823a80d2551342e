/*
 * Checks the line of JSON written for one dictation and the two conversions that give its
 * durations. The line is compared byte for byte, so the order of keys, the null values and the
 * time format are all fixed here.
 */
#include "Ports/AppMetric.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using namespace std::chrono;

const TimePoint jan31 = sys_days {year {2025} / 1 / 31} + hours {9} + minutes {5} + seconds {7};

TEST(AppMetric, JsonLineBytes)
{
    struct Case {
        AppMetric metric;
        TimePoint ts;
        std::string line;
    };
    // Keys come in alphabetical order, and a value that was not set is written as null instead of
    // being left out. The first two rows differ in milliseconds to show that the time keeps three
    // digits either way.
    const Case cases[] = {
        {{"D-1", "org.example.Notes", 4210, 812, Quality::quick, "inserted", std::nullopt, 42},
            jan31 + milliseconds {123},
            R"({"appBundleId":"org.example.Notes","audioMs":4210,"cleanupMs":null,"errorCode":null,"id":"D-1",)"
            R"("outcome":"inserted","promptVersion":null,"protocol":1,"quality":"quick","source":"app","sttMs":null,)"
            R"("totalMs":812,"ts":"2025-01-31T09:05:07.123Z","v":1,"words":42})"},
        // A cancelled dictation with no target keeps its audio length; whole seconds show ".000".
        {{.id = "D-2", .audioMs = AppMetric::audioMilliseconds(32'001), .outcome = "cancelled"}, jan31,
            R"({"appBundleId":null,"audioMs":1000,"cleanupMs":null,"errorCode":null,"id":"D-2",)"
            R"("outcome":"cancelled","promptVersion":null,"protocol":1,"quality":null,"source":"app","sttMs":null,)"
            R"("totalMs":null,"ts":"2025-01-31T09:05:07.000Z","v":1,"words":null})"},
        {{"D-3", "org.example.Bank", 900, 15, Quality::clean, "error", "secure_field", std::nullopt}, jan31,
            R"({"appBundleId":"org.example.Bank","audioMs":900,"cleanupMs":null,"errorCode":"secure_field","id":"D-3",)"
            R"("outcome":"error","promptVersion":null,"protocol":1,"quality":"clean","source":"app","sttMs":null,)"
            R"("totalMs":15,"ts":"2025-01-31T09:05:07.000Z","v":1,"words":null})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.metric.jsonLine(c.ts), c.line);
        EXPECT_EQ(c.metric.jsonLine(c.ts), AppMetric(c.metric).jsonLine(c.ts));
    }
}

TEST(AppMetric, MillisecondsOfAudioAndWaiting)
{
    // 32 bytes make one millisecond and a remainder is dropped: 31 bytes give 0, and 32'001 give
    // 1000.
    EXPECT_EQ(AppMetric::audioMilliseconds(0), 0);
    EXPECT_EQ(AppMetric::audioMilliseconds(31), 0);
    EXPECT_EQ(AppMetric::audioMilliseconds(3200), 100);
    EXPECT_EQ(AppMetric::audioMilliseconds(32'001), 1000);

    struct Case {
        nanoseconds elapsed;
        std::int64_t rounded;
    };
    // Waiting is rounded to the nearest millisecond, with halves going away from zero: 2.5 ms
    // gives 3, where rounding to even would give 2, and -1.5 ms gives -2. A negative span arises
    // when the end lies before the start.
    const Case cases[] = {
        {nanoseconds {0}, 0},
        {microseconds {499'499}, 499},
        {microseconds {499'500}, 500},
        {microseconds {1'500}, 2},
        {microseconds {2'500}, 3},
        {microseconds {2'499}, 2},
        {microseconds {-1'500}, -2},
        {microseconds {-1'499}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppMetric::roundedMilliseconds(jan31, jan31 + c.elapsed), c.rounded) << c.elapsed.count();
    }
}

} // namespace
} // namespace zorvi
