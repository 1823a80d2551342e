/*
 * Reduces metrics log lines to the home page's totals. Each total is a single pass that reads a
 * line through MetricLine, skips what it cannot count and adds with saturation, so a huge count
 * sticks at the limit instead of wrapping. The calendar is consulted before the pass, and lines
 * are then placed by comparing time points, in whatever order they come.
 */
#include "Insights/HomeStats.h"

#include "History/HistoryCalendar.h"
#include "Insights/MetricLine.h"
#include "Support/SaturatingAdd.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace zorvi {

std::int64_t HomeStats::weekTotal() const
{
    std::int64_t total = 0;
    for (const std::int64_t words : week)
        total = saturatingAdd(total, words);
    return total;
}

HomeStats HomeStats::compute(const std::vector<std::string>& jsonLines, TimePoint now, const HistoryCalendar& calendar)
{
    // The first moments of the seven days and of tomorrow, so that each line
    // needs comparisons only: the calendar is asked eight times, not once a line.
    const TimePoint today = calendar.startOfDay(now);
    std::array<TimePoint, 8> starts {};
    // Index 7 is the start of tomorrow. Taking startOfDay after addingDays makes each entry a
    // day's first moment even if the shift lands at another hour.
    for (int index = 0; index < 8; ++index)
        starts[index] = index == 6 ? today : calendar.startOfDay(calendar.addingDays(today, index - 6));

    HomeStats stats;
    std::int64_t audioToday = 0;
    for (const std::string& line : jsonLines) {
        const auto counted = MetricLine::read(line);
        // The window includes starts[0] and excludes starts[7], so lines stamped tomorrow or later
        // are left out.
        if (!counted || !counted->ts || *counted->ts < starts[0] || *counted->ts >= starts[7])
            continue;
        // Walks back from today to the latest start not after the line; a time between starts[4]
        // and starts[5] stops at 4. The check against starts[0] ensures index 0 fits.
        std::size_t day = 6;
        while (day > 0 && *counted->ts < starts[day])
            --day;
        stats.week[day] = saturatingAdd(stats.week[day], counted->words);
        if (day == 6) {
            stats.dictationsToday = saturatingAdd(stats.dictationsToday, 1);
            stats.wordsToday = saturatingAdd(stats.wordsToday, counted->words);
            audioToday = saturatingAdd(audioToday, counted->audioMs);
        }
    }
    // Taken from the day's totals, so rounding happens once and slow dictations offset quick ones.
    stats.minutesSavedToday = minutesSaved(stats.wordsToday, audioToday);
    return stats;
}

std::int64_t HomeStats::totalWords(const std::vector<std::string>& jsonLines)
{
    std::int64_t total = 0;
    for (const std::string& line : jsonLines) {
        if (const auto counted = MetricLine::read(line, MetricLine::Time::ignore))
            total = saturatingAdd(total, counted->words);
    }
    return total;
}

std::int64_t HomeStats::monthAudioMs(
    const std::vector<std::string>& jsonLines, TimePoint now, const HistoryCalendar& calendar)
{
    const HistoryCalendar::Fields fields = calendar.fields(now);
    // On the 14th this goes back 13 days.
    const TimePoint monthStart = calendar.startOfDay(calendar.addingDays(calendar.startOfDay(now), 1 - fields.day));
    // The length comes from the Gregorian calendar, for example 29 for February 2024.
    const auto monthLength = static_cast<int>(static_cast<unsigned>(std::chrono::year_month_day_last(
        std::chrono::year(fields.year) / std::chrono::month(fields.month) / std::chrono::last)
                                                                        .day()));
    // The month's length added to its first day reaches the next month, also over a year's end: 1
    // December plus 31 is 1 January.
    const TimePoint nextMonth = calendar.startOfDay(calendar.addingDays(monthStart, monthLength));

    std::int64_t audio = 0;
    for (const std::string& line : jsonLines) {
        const auto counted = MetricLine::read(line);
        if (counted && counted->ts && *counted->ts >= monthStart && *counted->ts < nextMonth)
            audio = saturatingAdd(audio, counted->audioMs);
    }
    return audio;
}

std::int64_t HomeStats::minutesSaved(std::int64_t words, std::int64_t audioMs)
{
    // 400 words take 10 minutes to type; 180000 ms of speech takes 3, leaving 7.
    const double minutes
        = std::round(static_cast<double>(words) / typingWordsPerMinute - static_cast<double>(audioMs) / 60000);
    // Any two 64-bit counts give well under 2^63 minutes, so the conversion is safe.
    if (!(minutes > 0))
        return 0;
    return static_cast<std::int64_t>(minutes);
}

} // namespace zorvi
