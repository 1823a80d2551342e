#include "Insights/InsightsCopy.h"

#include "Text/CountText.h"

namespace zorvi::InsightsCopy {

namespace {

// A left-to-right isolate around a figure; written out here because the bidi
// helpers sit above this folder.
std::string figure(std::int64_t count)
{
    return "\u2066" + CountText::number(count) + "\u2069";
}

} // namespace

std::string arabicDays(std::int64_t count)
{
    if (count == 2)
        return "يومين";
    // The remainder keeps the sign of the count, so every negative count reads "يوم".
    const std::int64_t rest = count % 100;
    const char* word = rest >= 3 && rest <= 10 ? "أيام" : rest < 3 ? "يوم" : "يومًا";
    return figure(count) + " " + word;
}

std::string arabicWords(std::int64_t count)
{
    if (count == 2)
        return "كلمتين";
    const std::int64_t rest = count % 100;
    return figure(count) + " " + (rest >= 3 && rest <= 10 ? "كلمات" : "كلمة");
}

std::string streak(std::int64_t days, bool arabic)
{
    return arabic ? arabicDays(days) + " على التوالي" : CountText::number(days) + "-day streak";
}

} // namespace zorvi::InsightsCopy
