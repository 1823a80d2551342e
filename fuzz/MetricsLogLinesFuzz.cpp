#include "History/HistoryCalendar.h"
#include "Insights/HomeStats.h"
#include "Insights/MetricLine.h"
#include "Metrics/MetricsLog.h"
#include "Support/IsoDate.h"
#include "Support/JsonField.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace zorvi;

// The same reading done the plain way, on a parsed document.
std::optional<MetricLine> parsedMetricLine(std::string_view line)
{
    const auto parsed = parseJson(line);
    if (!parsed || !parsed->is_object() || JsonField::string(*parsed, "source") != "app")
        return std::nullopt;
    const auto outcome = JsonField::string(*parsed, "outcome");
    if (outcome != "inserted" && outcome != "copied")
        return std::nullopt;
    const auto whole = [&](std::string_view key) -> std::int64_t {
        if (const auto integer = JsonField::integer(*parsed, key))
            return *integer;
        const auto number = JsonField::number(*parsed, key);
        if (!number || !std::isfinite(*number) || std::trunc(*number) != *number || *number < -9223372036854775808.0
            || *number >= 9223372036854775808.0)
            return 0;
        return static_cast<std::int64_t>(*number);
    };
    MetricLine counted {std::nullopt, whole("words"), whole("audioMs")};
    if (const auto ts = JsonField::string(*parsed, "ts"); ts && ts->size() > 19 && (*ts)[19] == '.')
        counted.ts = IsoDate::parseExact(*ts, IsoDate::Zone::utcOrOffset);
    return counted;
}

} // namespace

// The metrics log as the home page reads it: each line is read without
// building a document, and must be read exactly as a parsed document says.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto lines = MetricsLog::decodeLines(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& line : lines) {
        if (MetricLine::read(line) != parsedMetricLine(line))
            __builtin_trap();
    }
    // Whatever its lines hold, each one counts between none and a bounded
    // number of words, so no sum can overflow.
    const std::int64_t words = HomeStats::totalWords(lines);
    constexpr std::int64_t mostPerLine = 1'000'000;
    if (words < 0 || words > mostPerLine * static_cast<std::int64_t>(lines.size()))
        __builtin_trap();
    for (const auto& line : lines) {
        if (HomeStats::totalWords({line}) > mostPerLine)
            __builtin_trap();
    }
    const TimePoint now = fromUnixSeconds(1'747'000'000);
    const HistoryCalendar calendar {"America/Havana"};
    const HomeStats stats = HomeStats::compute(lines, now, calendar);
    if (stats.week[6] != stats.wordsToday || stats.minutesSavedToday < 0
        || stats.dictationsToday > static_cast<std::int64_t>(lines.size()))
        __builtin_trap();
    HomeStats::monthAudioMs(lines, now, calendar);
    return 0;
}
