#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi {

struct Milestone;

// The wording of milestone notices and of the new-voice-profile notice, in English or Arabic.
namespace MilestoneCopy {

// The notice's title; the 30-day count is not part of it.
std::string title(const Milestone& milestone, std::optional<std::int64_t> last30, bool arabic);
// The card's second line: fixed lines for some word counts and streaks, and
// for a top user the words of the last 30 days when known.
std::optional<std::string> subline(const Milestone& milestone, std::optional<std::int64_t> last30, bool arabic);
// "Top user", and the month's name when the month (year * 100 + month) names one.
std::string badge(std::int64_t month, bool arabic);
std::string voiceProfileTitle(bool arabic);
std::string voiceProfileSubline(bool arabic);

} // namespace MilestoneCopy

} // namespace zorvi
