/*
 * Turns one finished dictation into a JSON line and supplies the arithmetic for its durations.
 */
#include "Ports/AppMetric.h"

#include "Support/IsoDate.h"
#include "Support/Json.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// An absent value becomes an explicit null, so its key still appears in the line.
template <typename T> OrderedJson orNull(const std::optional<T>& value)
{
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

} // namespace

std::string AppMetric::jsonLine(TimePoint ts) const
{
    // Readers may compare lines as text, so the keys are written in sorted order.
    OrderedJson line;
    // The object keeps insertion order, so a new key has to be assigned at its sorted place among
    // these lines.
    line["appBundleId"] = orNull(appId);
    line["audioMs"] = orNull(audioMs);
    line["cleanupMs"] = nullptr;
    line["errorCode"] = orNull(errorCode);
    line["id"] = id;
    line["outcome"] = outcome;
    line["promptVersion"] = nullptr;
    line["protocol"] = 1;
    line["quality"] = quality ? OrderedJson(toRaw(*quality)) : OrderedJson(nullptr);
    line["source"] = "app";
    line["sttMs"] = nullptr;
    line["totalMs"] = orNull(totalMs);
    line["ts"] = IsoDate::string(ts);
    line["v"] = 1;
    line["words"] = orNull(words);
    return dumpJson(line);
}

std::int64_t AppMetric::audioMilliseconds(std::size_t byteCount)
{
    // Integer division drops a partial millisecond: 63 bytes give 1.
    return static_cast<std::int64_t>(byteCount / 32);
}

std::int64_t AppMetric::roundedMilliseconds(TimePoint from, TimePoint to)
{
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
    auto milliseconds = nanoseconds / 1'000'000;
    // The remainder takes the sign of the dividend: -1,500,000 ns gives -1 with a rest of
    // -500,000, which then rounds to -2.
    const auto rest = nanoseconds % 1'000'000;
    if (rest >= 500'000)
        ++milliseconds;
    else if (rest <= -500'000)
        --milliseconds;
    return milliseconds;
}

} // namespace zorvi
