#pragma once

#include "Support/Clock.h"
#include "Support/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// ISO-8601 date-times: the service's JSON ("2025-03-01T08:05:09.250Z" and the
// like) and the dates of the stored preferences, which keep nanoseconds in UTC.
namespace IsoDate {

// How many fraction digits a written date carries.
enum class Fraction { milliseconds, nanoseconds };
// Which time-zone designators a strict read accepts.
enum class Zone { utcOrOffset, utcOnly };
// What becomes of a well-formed date the clock cannot hold (it counts
// nanoseconds, so only about 1677 to 2262): refused, or held at the nearest
// end of the range, so that "9999-12-31" still reads as far in the future.
enum class OutOfRange { refuse, clamp };

// The ends a date beyond the clock's range is held at: whole seconds just
// inside it, so that the written form of each reads back as itself.
TimePoint earliest();
TimePoint latest();

// Any number of fraction digits is cut or padded to milliseconds, never rounded;
// a time-zone designator ("Z" or "+03:00") is required. Spaces and tabs around
// the text are ignored, line breaks are not.
std::optional<TimePoint> parse(std::string_view text, OutOfRange outOfRange = OutOfRange::refuse);

// "YYYY-MM-DDTHH:MM:SS", then "." with 1 to 9 ASCII digits or nothing, then "Z"
// (or "+03:00" and the like when the zone allows it), and nothing around it.
std::optional<TimePoint> parseExact(std::string_view text, Zone zone, OutOfRange outOfRange = OutOfRange::refuse);

// UTC with "Z" and exactly three (or nine) fraction digits, never rounded up.
std::string string(TimePoint date, Fraction fraction = Fraction::milliseconds);

// Readers for records whose date members arrive as strings. Each throws
// JsonDecodeError naming the key, "Not an ISO-8601 date" when the string does
// not parse; a missing key or a value that is not a string fails as any other
// member does.
TimePoint read(const Json& value, OutOfRange outOfRange = OutOfRange::refuse);
TimePoint decode(const Json& object, std::string_view key);
// Nothing for an absent or null key; otherwise as `decode`.
std::optional<TimePoint> decodeIfPresent(const Json& object, std::string_view key);

} // namespace IsoDate

} // namespace zorvi
