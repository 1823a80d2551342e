#pragma once

#include "Support/Clock.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvi {

struct HistoryCalendar;

// Figures of the home page for this computer, computed from the lines of the
// metrics log. Only delivered dictations of the app count (see MetricLine).
struct HomeStats {
    std::int64_t dictationsToday {0};
    std::int64_t wordsToday {0};
    // Never negative.
    std::int64_t minutesSavedToday {0};
    // Words of each of the last seven calendar days, oldest first: index 6 is today.
    std::array<std::int64_t, 7> week {};

    std::int64_t weekTotal() const;

    // The typing speed against which dictating saves time.
    static constexpr double typingWordsPerMinute = 40;
    static const HomeStats empty;

    // Days are the calendar's local days; lines without a readable time count nowhere here.
    static HomeStats compute(const std::vector<std::string>& jsonLines, TimePoint now, const HistoryCalendar& calendar);
    // Words of every delivered dictation, whether or not its time reads.
    static std::int64_t totalWords(const std::vector<std::string>& jsonLines);
    // Audio of the delivered dictations of the calendar month of `now`.
    static std::int64_t monthAudioMs(
        const std::vector<std::string>& jsonLines, TimePoint now, const HistoryCalendar& calendar);
    // The minutes the words take to type at 40 a minute less the minutes spent
    // speaking them, rounded half away from zero; 0 when speaking took longer.
    static std::int64_t minutesSaved(std::int64_t words, std::int64_t audioMs);

    bool operator==(const HomeStats&) const = default;
};

inline const HomeStats HomeStats::empty {};

} // namespace zorvi
