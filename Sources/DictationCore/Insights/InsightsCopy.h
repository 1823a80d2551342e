#pragma once

#include <cstdint>
#include <string>

namespace zorvi {

// Counted phrases of the insights texts. Figures inside Arabic text sit in a
// left-to-right isolate so that they keep their order.
namespace InsightsCopy {

std::string arabicDays(std::int64_t count);
std::string arabicWords(std::int64_t count);
// "12-day streak", or the Arabic days phrase followed by "على التوالي".
std::string streak(std::int64_t days, bool arabic);

} // namespace InsightsCopy

} // namespace zorvi
