#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace zorvi {

// The logic layer never reads the clock or makes identifiers itself: both are
// injected so that every time-out and id is reproducible in tests.
using TimePoint = std::chrono::system_clock::time_point;
using Now = std::function<TimePoint()>;
using NewId = std::function<std::string()>;

// Seconds as the system counts them (fractions allowed), for spans written as "0.5 s".
using Seconds = std::chrono::duration<double>;

Now systemNow();

// A random version-4 UUID in upper case, as identifiers are made by default.
std::string makeUuid();
NewId uuidGenerator();

// Milliseconds since the Unix epoch, for wire fields that carry them.
std::int64_t unixMilliseconds(TimePoint time);
TimePoint fromUnixMilliseconds(std::int64_t milliseconds);
TimePoint fromUnixSeconds(double seconds);
double secondsBetween(TimePoint from, TimePoint to);

// Dates kept as plain numbers count seconds since 1 January 2001 00:00 UTC.
double secondsSinceReferenceDate(TimePoint time);
// The inverse; a count beyond the clock's range (about 1677 to 2262) stops at
// its first or last moment instead of wrapping, and NaN gives nothing.
std::optional<TimePoint> fromSecondsSinceReferenceDate(double seconds);

// The identifier of the machine's current time zone ("Asia/Dubai"), read
// afresh on every call so that a change of zone is seen; "UTC" when unknown.
std::string currentTimeZoneId();

} // namespace zorvi
