#pragma once

#include "Support/Clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// Calendar days written as day strings: the year in at least four digits, the
// month and the day in two, joined by hyphens ("2025-05-14"). Arithmetic on
// them is plain Gregorian arithmetic in UTC. A text that names no day gives
// nothing: a day is never made up for it.
namespace CivilDay {

// The day of the instant in the time zone (an IANA id; an unknown id counts as UTC).
std::string of(TimePoint instant, const std::string& timeZoneId);

// 00:00 UTC of the day. The text is split at "-", empty pieces are dropped,
// and pieces that are not decimal integers are skipped; exactly three numbers
// must remain, read as year, month and day, where out-of-range months and days
// carry over ("2024-02-30" is 1 March). Nothing otherwise, or when the day lies
// beyond what the clock holds.
std::optional<TimePoint> date(std::string_view text);
// The day that many days later (earlier when negative); nothing when the text
// names no day or the result lies beyond what the clock holds.
std::optional<std::string> add(std::string_view text, std::int64_t days);
// 0 for Sunday to 6 for Saturday.
std::optional<int> weekday(std::string_view text);

// Days since 1970-01-01, and back: what the insights arithmetic works in.
std::optional<std::int64_t> number(std::string_view text);
std::string text(std::int64_t dayNumber);
// The text is a day string exactly as this system writes it, so it names the
// same day wherever it is compared as text.
bool isDay(std::string_view text);

} // namespace CivilDay

} // namespace zorvi
