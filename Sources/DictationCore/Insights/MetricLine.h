#pragma once

#include "Support/Clock.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvi {

// One delivered dictation as a line of the metrics log tells it: a JSON object
// whose "source" is "app" and whose "outcome" is "inserted" or "copied".
// Only the top-level keys the home figures need are looked at, and no document
// is built, because the home page reads every line of the log when it opens.
struct MetricLine {
    enum class Time { read, ignore };

    // "ts" in the writer's form (with fractional seconds and a zone); nothing
    // when it is missing, not a string, or another form, or when not asked for.
    std::optional<TimePoint> ts {};
    // A JSON number that is a whole 64-bit integer, else 0.
    std::int64_t words {0};
    std::int64_t audioMs {0};

    // Nothing for a line that is not JSON, not an object, or not a delivered dictation of the app.
    static std::optional<MetricLine> read(std::string_view line, Time time = Time::read);

    bool operator==(const MetricLine&) const = default;
};

} // namespace zorvi
