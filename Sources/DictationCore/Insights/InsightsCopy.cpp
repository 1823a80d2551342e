/*
 * Builds the insights page's sentences from counts, choosing the English or Arabic wording by a
 * flag. Counts are grouped by CountText, and percentages go through formatted. Arabic phrases wrap
 * their figures with isolatedFigure, and arabicDays and arabicWords supply the noun form that the
 * longer Arabic texts embed.
 */
#include "Insights/InsightsCopy.h"

#include "Text/CountText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zorvi::InsightsCopy {

namespace {

// A left-to-right isolate around a figure; written out here because the bidi
// helpers sit above this folder.
std::string isolatedFigure(std::string_view figure)
{
    // U+2069 closes what U+2066 opens; without it the isolate would run on into the following
    // words.
    return "\u2066" + std::string(figure) + "\u2069";
}

// The pattern must consume exactly one double; text beyond 63 characters is cut.
std::string formatted(const char* pattern, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string englishCount(std::int64_t count, std::string_view one, std::string_view many)
{
    return CountText::number(count) + " " + std::string(count == 1 ? one : many);
}

} // namespace

std::string arabicDays(std::int64_t count)
{
    // Only an exact 2 drops the figure; 102 keeps it and takes the form chosen by its remainder.
    if (count == 2)
        return "يومين";
    // The remainder keeps the sign of the count, so every negative count reads "يوم".
    const std::int64_t rest = count % 100;
    // 103 leaves 3 and takes "أيام", 11 takes "يومًا", and 100 leaves 0 and takes "يوم".
    const char* word = rest >= 3 && rest <= 10 ? "أيام" : rest < 3 ? "يوم" : "يومًا";
    return isolatedFigure(CountText::number(count)) + " " + word;
}

std::string arabicWords(std::int64_t count)
{
    if (count == 2)
        return "كلمتين";
    const std::int64_t rest = count % 100;
    return isolatedFigure(CountText::number(count)) + " " + (rest >= 3 && rest <= 10 ? "كلمات" : "كلمة");
}

std::string top(double percent, bool arabic)
{
    // One decimal below 1%, whole numbers above; both rounded half away from zero.
    const double tenths = std::round(percent * 10) / 10;
    const double whole = std::round(percent);
    if (!arabic)
        return "Top " + (tenths < 1 ? formatted("%.1f", tenths) : formatted("%.0f", whole)) + "% compared with typing";
    // The share is turned round: 2 reads as 98%, and 0.3 as 99.7%.
    const std::string faster = tenths < 1 ? formatted("%.1f", 100 - tenths) : formatted("%.0f", 100 - whole);
    return "أسرع من " + isolatedFigure(faster + "%") + " من الناس وهم يكتبون";
}

std::string monthChip(std::int64_t words, bool arabic)
{
    if (arabic)
        return isolatedFigure("+" + CountText::number(words)) + " هذا الشهر";
    return "+" + CountText::number(words) + " this month";
}

std::string streak(std::int64_t days, bool arabic)
{
    return arabic ? arabicDays(days) + " على التوالي" : CountText::number(days) + "-day streak";
}

std::string longest(std::int64_t days, bool arabic)
{
    return arabic ? "أطول سلسلة: " + arabicDays(days) : "Longest: " + englishCount(days, "day", "days");
}

std::string wordsToGo(std::int64_t words, bool arabic)
{
    return arabic ? "تبقّى " + arabicWords(words) + "." : englishCount(words, "word", "words") + " to go.";
}

std::string nextUpdate(std::int64_t words, bool arabic)
{
    if (arabic)
        return "التحديث التالي بعد " + arabicWords(words) + ".";
    // The word "more" stands between figure and noun, so englishCount does not fit here.
    return "Next update in " + CountText::number(words) + " more " + (words == 1 ? "word" : "words") + ".";
}

Ring ring(std::int64_t value, std::int64_t total)
{
    // A value of 2300 out of 2000 shows "2,000" and "/ 2,000".
    return {CountText::number(std::min(value, total)), "/ " + CountText::number(total)};
}

} // namespace zorvi::InsightsCopy
