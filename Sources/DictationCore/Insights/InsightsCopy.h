#pragma once

#include <cstdint>
#include <string>

namespace zorvi {

// The insights page's texts that carry figures, in English or Arabic. Figures
// are grouped in the en_US style; inside Arabic text they sit in a
// left-to-right isolate so that they keep their order.
namespace InsightsCopy {

// The dual alone for 2; otherwise the figure and the day or word form that
// the count divided by 100 leaves.
std::string arabicDays(std::int64_t count);
std::string arabicWords(std::int64_t count);

// "Top 2% compared with typing", with one decimal below 1%; Arabic says how
// many people the user is faster than.
std::string top(double percent, bool arabic);
std::string monthChip(std::int64_t words, bool arabic);
// "12-day streak", or the Arabic days phrase followed by "على التوالي".
std::string streak(std::int64_t days, bool arabic);
std::string longest(std::int64_t days, bool arabic);
std::string wordsToGo(std::int64_t words, bool arabic);
std::string nextUpdate(std::int64_t words, bool arabic);

// The voice profile's progress ring: the value (never above the total) and "/ total".
struct Ring {
    std::string value;
    std::string of;
    bool operator==(const Ring&) const = default;
};
Ring ring(std::int64_t value, std::int64_t total);

} // namespace InsightsCopy

} // namespace zorvi
