/*
 * Picks the wording of milestone and voice-profile notices in the language the `arabic` flag
 * selects. Titles are composed from the milestone's kind and value. Second lines mostly come from
 * a constant table matched on the exact pair of kind and value, apart from two cases built in
 * code: the top-user line and the halfway line for 50000 words. Nothing here keeps state, so the
 * calls may come in any order.
 */
#include "Insights/MilestoneCopy.h"

#include "Insights/InsightsCopy.h"
#include "Milestones/Milestone.h"
#include "Text/CountText.h"

#include <array>
#include <string_view>

namespace zorvi::MilestoneCopy {

namespace {

// A row applies when both kind and value are equal to the milestone's; there is no
// nearest-threshold search.
struct MilestoneLine {
    MilestoneKind kind;
    std::int64_t value;
    std::string_view english;
    std::string_view arabic;
};

// The size is written out, so it must change with the rows: too many rows fail to compile, while
// too few leave zeroed rows with empty text at the end. 50000 words has no row because `subline`
// answers it before looking here.
constexpr std::array<MilestoneLine, 14> milestoneLines {{
    {MilestoneKind::words, 1000, "Your first thousand", "أول ألف كلمة"},
    {MilestoneKind::words, 5000, "Five thousand words, no typing", "خمسة آلاف كلمة دون كتابة"},
    {MilestoneKind::words, 10000, "That's a short book", "كأنك كتبت كتابًا صغيرًا"},
    {MilestoneKind::words, 25000, "Your keyboard is getting jealous", "لوحة المفاتيح بدأت تغار منك"},
    {MilestoneKind::words, 100000, "That's a whole novel", "كأنك كتبت رواية كاملة"},
    {MilestoneKind::words, 250000, "A quarter of a million words", "ربع مليون كلمة بصوتك"},
    {MilestoneKind::words, 500000, "Half a million. Legend.", "نصف مليون كلمة. أسطورة."},
    {MilestoneKind::words, 1000000, "One million words. Wow.", "مليون كلمة. مذهل."},
    {MilestoneKind::streak, 3, "A habit is starting", "بدأت العادة"},
    {MilestoneKind::streak, 7, "A full week of talking", "أسبوع كامل بصوتك"},
    {MilestoneKind::streak, 14, "Two weeks straight", "أسبوعان بلا انقطاع"},
    {MilestoneKind::streak, 30, "A whole month, every day", "شهر كامل كل يوم"},
    {MilestoneKind::streak, 60, "Two months, every day", "شهران كل يوم"},
    {MilestoneKind::streak, 100, "You don't type anymore", "لم تعد تكتب بيدك"},
}};

// Indexed by month number minus one, in step with the Arabic table below, since `badge` uses the
// same index for both.
constexpr std::array<std::string_view, 12> englishMonths {"January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> arabicMonths {
    "يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};

// A left-to-right isolate, written out because the bidi helpers sit above this folder.
std::string ltrIsolated(std::string_view text)
{
    // U+2066 opens the isolate and U+2069 closes it; the pair must stay balanced, or the direction
    // would run on into the Arabic text that follows.
    return "\u2066" + std::string(text) + "\u2069";
}

} // namespace

std::string title(const Milestone& milestone, std::optional<std::int64_t>, bool arabic)
{
    switch (milestone.kind) {
    case MilestoneKind::words:
        if (arabic)
            return "كتبت " + InsightsCopy::arabicWords(milestone.value) + " بصوتك!";
        // The emoji belongs to exactly 10000 words, not to larger counts.
        return CountText::number(milestone.value) + " words dictated!" + (milestone.value == 10000 ? " 🎉" : "");
    case MilestoneKind::streak:
        return InsightsCopy::streak(milestone.value, arabic);
    case MilestoneKind::topUser:
        return arabic ? "أنت من الأوائل في زورفي" : "You're a Zorvi top user";
    }
    // Reached only by a kind that has no case above; the title is then an empty string.
    return {};
}

std::optional<std::string> subline(const Milestone& milestone, std::optional<std::int64_t> last30, bool arabic)
{
    if (milestone.kind == MilestoneKind::topUser) {
        // An unknown count gives no second line at all, whereas a known 0 still gives one, "0
        // words dictated...".
        if (!last30)
            return std::nullopt;
        if (arabic)
            return "كتبت " + InsightsCopy::arabicWords(*last30) + " بصوتك في آخر " + ltrIsolated("30")
                + " يومًا. أضفها إلى ملفك الشخصي على \u2068LinkedIn\u2069.";
        return CountText::number(*last30) + (*last30 == 1 ? " word" : " words")
            + " dictated in the last 30 days. Add it to your LinkedIn profile.";
    }
    // Has to come before the table search, which would find no row for 50000 and return nothing.
    if (milestone.kind == MilestoneKind::words && milestone.value == 50000)
        return arabic ? "نصف الطريق إلى " + ltrIsolated(CountText::number(100000))
                      : "Halfway to " + CountText::number(100000);
    for (const MilestoneLine& line : milestoneLines) {
        if (line.kind == milestone.kind && line.value == milestone.value)
            return std::string(arabic ? line.arabic : line.english);
    }
    // A value between the thresholds, such as a streak of 8, gets no second line.
    return std::nullopt;
}

// 202503 leaves 3 and picks index 2, "March"; 202500 and 202513 leave 0 and 13, so the badge stays
// at the plain "Top user" text.
std::string badge(std::int64_t month, bool arabic)
{
    // The remainder keeps the sign, so a negative month names no month.
    const std::int64_t number = month % 100;
    std::string text = arabic ? "من الأوائل" : "Top user";
    // No-break spaces round the dot: a card that wraps the badge breaks
    // between words, never leaving the dot at a line's end or start.
    if (number >= 1 && number <= 12)
        text += "\u00A0·\u00A0"
            + std::string((arabic ? arabicMonths : englishMonths)[static_cast<std::size_t>(number - 1)]);
    return text;
}

std::string voiceProfileTitle(bool arabic)
{
    return arabic ? "ملف صوتك الجديد جاهز" : "Your new Voice Profile is ready";
}

std::string voiceProfileSubline(bool arabic)
{
    return arabic ? "اكتشف من أنت هذه المرة" : "See who you are this time";
}

} // namespace zorvi::MilestoneCopy
