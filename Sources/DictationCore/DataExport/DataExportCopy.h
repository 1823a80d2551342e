#pragma once

#include "Support/Clock.h"

#include <string>
#include <string_view>

namespace zorvi {

namespace DataExportCopy {

// "5 Mar" or "5 مارس": the day in plain digits and the month's short name, as
// the Gregorian calendar gives them in the time zone `timeZoneId`.
std::string dayMonth(TimePoint date, std::string_view timeZoneId, bool arabic);

} // namespace DataExportCopy

} // namespace zorvi
