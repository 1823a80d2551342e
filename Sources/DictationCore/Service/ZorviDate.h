#pragma once

#include "Support/Clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// Internet date-times in the service's JSON: "2025-03-01T08:05:09.250Z" and the like.
namespace ZorviDate {

// Any number of fraction digits is cut or padded to milliseconds, never rounded;
// a time-zone designator ("Z" or "+03:00") is required. Spaces and tabs around
// the text are ignored, line breaks are not.
std::optional<TimePoint> parse(std::string_view text);

// UTC with "Z" and exactly three fraction digits.
std::string string(TimePoint date);

} // namespace ZorviDate

} // namespace zorvi
