/*
 * Checks the reader that takes the word count and the time out of one line of metrics. The first
 * test runs a table of valid and broken lines and compares whether each counts and with how many
 * words. The second fixes the one accepted form of the time; a time in another form is left out,
 * but its line still counts.
 */
#include "Insights/MetricLine.h"
#include "Support/IsoDate.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// A line counts exactly when a JSON parser would take it for an object of a
// delivered dictation: the reader builds no document, so its own checks must
// agree with the parser's on every line.
TEST(MetricLine, ReadsALineAsTheJsonParserWould)
{
    // Zero and nothing differ here: zero is a line that counts but gives no usable number of
    // words, nothing is a line that is refused.
    struct Case {
        std::string line;
        std::optional<std::int64_t> words; // nothing: the line does not count
    };
    // The two fields that make a line count. Each case adds one feature to them, so that feature
    // decides the result.
    const std::string delivered = R"("source":"app","outcome":"inserted")";
    // An error refuses the line even in a field that is not read, such as 1e400 in a list, while
    // 1e-400 merely underflows. One below the smallest 64-bit integer gives that smallest value,
    // but one above the largest gives 0. A NUL after the closing brace ends the text; before it,
    // the object is unfinished. The strings with explicit lengths are needed to carry those NULs.
    // Lone surrogates, overlong UTF-8 and code points above U+10FFFF are refused. 254 nested lists
    // pass and 256 do not.
    const Case cases[] = {
        {"{" + delivered + R"(,"words":12})", 12},
        {"\xEF\xBB\xBF {" + delivered + R"(,"words":12} )", 12},
        {"\xEF\xBB {" + delivered + R"(,"words":12})", std::nullopt},
        {R"({"sourc\u0065":"app","outcome":"in\u0073erted","words":3})", 3},
        {"{" + delivered + R"(,"words":12})" + std::string("\0\0garbage", 9), 12},
        {"{" + delivered + R"(,"words":12)" + std::string("\0}", 2), std::nullopt},
        {"{" + delivered + R"(,"words":1.2e1,"audioMs":1e-400})", 12},
        {"{" + delivered + R"(,"other":[1e400]})", std::nullopt},
        {"{" + delivered + R"(,"words":-9223372036854775809})", INT64_MIN},
        {"{" + delivered + R"(,"words":9223372036854775808})", 0},
        {"{" + delivered + R"(,"words":012})", std::nullopt},
        {"{" + delivered + R"(,"words":-})", std::nullopt},
        {"{" + delivered + R"(,"note":"\ud83d\ude00 \u00e9"})", 0},
        {"{" + delivered + R"(,"note":"\ud83d"})", std::nullopt},
        {"{" + delivered + R"(,"note":"\ude00"})", std::nullopt},
        {"{" + delivered + R"(,"note":"\x"})", std::nullopt},
        {"{" + delivered + ",\"note\":\"tab\there\"}", std::nullopt},
        {"{" + delivered + ",\"note\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"}", 0},
        {"{" + delivered + ",\"note\":\"\xC0\xAF\"}", std::nullopt},
        {"{" + delivered + ",\"note\":\"\xED\xA0\x80\"}", std::nullopt},
        {"{" + delivered + ",\"note\":\"\xF4\x90\x80\x80\"}", std::nullopt},
        {"{" + delivered + R"(,"nested":{"a":[true,false,null,{"b":"c"}],"d":{}},"words":4})", 4},
        {"{" + delivered + R"(,"nested":{"a":[true,]},"words":4})", std::nullopt},
        {"{" + delivered + R"(,"nested":{"a" 1},"words":4})", std::nullopt},
        {"{" + delivered + R"(,"words":4,})", std::nullopt},
        {"{" + delivered + std::string(",\"deep\":") + std::string(254, '[') + std::string(254, ']') + "}", 0},
        {"{" + delivered + std::string(",\"deep\":") + std::string(256, '[') + std::string(256, ']') + "}",
            std::nullopt},
        {"{}", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& test : cases) {
        const auto read = MetricLine::read(test.line);
        EXPECT_EQ(read.has_value(), test.words.has_value()) << test.line;
        // The check above does not stop the test, so both values must be present before they are
        // read.
        if (read && test.words) {
            EXPECT_EQ(read->words, *test.words) << test.line;
        }
    }
}

TEST(MetricLine, TheTimeMustBeTheWritersForm)
{
    // The result is used without a check because these lines count whatever their time says; a
    // refused line would make this undefined.
    const auto timed = [](std::string_view ts) {
        return MetricLine::read(R"({"source":"app","outcome":"copied","ts":")" + std::string(ts) + "\"}")->ts;
    };
    EXPECT_EQ(timed("2025-05-14T09:30:12.345Z"), IsoDate::parse("2025-05-14T09:30:12.345Z"));
    // 12:30 at three hours ahead is 09:30 UTC, so both forms give the same moment.
    EXPECT_EQ(timed("2025-05-14T12:30:12.345+03:00"), IsoDate::parse("2025-05-14T09:30:12.345Z"));
    // The milliseconds are required, and the next line shows that a space cannot stand for the T.
    EXPECT_EQ(timed("2025-05-14T09:30:12Z"), std::nullopt);
    EXPECT_EQ(timed("2025-05-14 09:30:12.345Z"), std::nullopt);
    // The same time is accepted above; here the caller asks for it to be skipped.
    EXPECT_EQ(MetricLine::read(
                  R"({"source":"app","outcome":"copied","ts":"2025-05-14T09:30:12.345Z"})", MetricLine::Time::ignore)
                  ->ts,
        std::nullopt);
}

} // namespace
} // namespace zorvi
