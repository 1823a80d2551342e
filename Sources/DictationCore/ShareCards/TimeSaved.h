#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi {

// How much time dictating saved compared with typing, as the share cards say it.
namespace TimeSaved {

// The typing speed dictation is compared with, in words per minute.
inline constexpr double typingWpm = 40.0;
// The speaking speed assumed while the user's own is unknown.
inline constexpr double fallbackSpeakingWpm = 150.0;
// The user's speaking speed is clamped into this range.
inline constexpr std::int64_t slowestSpeakingWpm = 60;
inline constexpr std::int64_t fastestSpeakingWpm = 250;

// Minutes the words would have taken to type minus the minutes they took to
// speak, rounded half away from zero; never negative, 0 below one word.
std::int64_t minutes(std::int64_t words, std::optional<std::int64_t> speakingWpm);

// "45 min", "1 h 13 min", "4 h"; in Arabic the figures isolated left to right
// with the units "د" and "س".
std::string text(std::int64_t minutes, bool arabic);

} // namespace TimeSaved

} // namespace zorvi
