/*
 * Estimates the minutes that dictating saved over typing and writes them as hours and minutes for
 * a card.
 */
#include "ShareCards/TimeSaved.h"

#include "Text/BidiText.h"
#include "Text/CountText.h"

#include <algorithm>
#include <cmath>

namespace zorvi::TimeSaved {

namespace {

std::string timeSavedFigure(std::int64_t value, bool arabic)
{
    const std::string figure = CountText::number(value);
    return arabic ? BidiText::isolateLTR(figure) : figure;
}

} // namespace

std::int64_t minutes(std::int64_t words, std::optional<std::int64_t> speakingWpm)
{
    if (words < 1)
        return 0;
    double speaking = fallbackSpeakingWpm;
    // The lower bound of 60 keeps the divisor above zero and the speaking speed above the typing
    // speed of 40.
    if (speakingWpm)
        speaking = static_cast<double>(std::clamp(*speakingWpm, slowestSpeakingWpm, fastestSpeakingWpm));
    const double count = static_cast<double>(words);
    // 1,000 words at 150 a minute: 25 - 6.67 = 18.33, so 18 minutes.
    const double saved = std::round(count / typingWpm - count / speaking);
    return saved > 0 ? static_cast<std::int64_t>(saved) : 0;
}

std::string text(std::int64_t minutes, bool arabic)
{
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = minutes % 60;
    const std::string minuteUnit = arabic ? " د" : " min";
    const std::string hourUnit = arabic ? " س" : " h";
    // 73 minutes split into 1 and 13 and show both units; 240 split into 4 and 0 and show hours
    // alone.
    if (minutes < 60)
        return timeSavedFigure(rest, arabic) + minuteUnit;
    if (rest == 0)
        return timeSavedFigure(hours, arabic) + hourUnit;
    return timeSavedFigure(hours, arabic) + hourUnit + " " + timeSavedFigure(rest, arabic) + minuteUnit;
}

} // namespace zorvi::TimeSaved
