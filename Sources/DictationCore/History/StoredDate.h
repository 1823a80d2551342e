#pragma once

#include "Support/Clock.h"

#include <optional>

namespace zorvi::StoredDate {

// The date of a stored entry's milliseconds since 1970, fractions kept;
// nothing for one a TimePoint cannot hold.
std::optional<TimePoint> fromMilliseconds(double milliseconds);

} // namespace zorvi::StoredDate
