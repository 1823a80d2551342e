/*
 * Supplies the styles page with fixed texts, each picked by a switch on the category or the
 * clean-up level. shape() and samples() must stay in step for a category: the e-mail card goes
 * with the samples that fill greeting and signOff. No state is shared; samples() builds a new
 * vector on each call, while cleanupSample() returns views of string literals.
 */
#include "Settings/ToneSamples.h"

namespace zorvi {

ToneSamples::Shape ToneSamples::shape(StyleCategory category)
{
    switch (category) {
    case StyleCategory::personal:
        return Shape::chatBubble;
    case StyleCategory::work:
        return Shape::workMessage;
    case StyleCategory::email:
        return Shape::emailCard;
    case StyleCategory::other:
        return Shape::documentLine;
    }
    // Reached just for a value outside the enum. The switch has no default case, so a compiler can
    // warn when a new category is added without one.
    return Shape::documentLine;
}

std::vector<ToneSample> ToneSamples::samples(StyleCategory category)
{
    switch (category) {
    case StyleCategory::personal:
        return {
            {Tone::formal, "تمام، هعدّي عليك الساعة 8.", "Okay, I'll pick you up at 8.", std::nullopt, std::nullopt},
            {Tone::casual, "تمام هعدّي عليك الساعة 8", "okay I'll pick you up at 8", std::nullopt, std::nullopt},
            {Tone::veryCasual, "تمام هعدي عليك 8", "ok pick u up at 8", std::nullopt, std::nullopt},
        };
    case StyleCategory::work:
        return {
            {Tone::formal, "تم إرسال التقرير، ومنتظر ملاحظاتك.", "I've sent the report and look forward to your notes.",
                std::nullopt, std::nullopt},
            {Tone::casual, "بعت التقرير ومستني ملاحظاتك", "sent the report, waiting for your notes", std::nullopt,
                std::nullopt},
            {Tone::excited, "التقرير اتبعت! مستني رأيك!", "Report sent! Can’t wait to hear what you think!",
                std::nullopt, std::nullopt},
        };
    // The one category whose samples carry a greeting and a sign-off, the lines around the text in
    // the card; the other categories pass std::nullopt for both.
    case StyleCategory::email:
        return {
            {Tone::formal, "مرفق التقرير الشهري، ويسعدني تلقّي ملاحظاتك.", "Formal greeting and sign-off",
                "أهلًا أستاذ نادر،", "مع التحية، ياسر"},
            {Tone::casual, "مرفق التقرير، ولو عندك ملاحظات قولّي.", "Friendly greeting and sign-off", "أهلًا يا نادر،",
                "شكرًا، ياسر"},
            {Tone::excited, "التقرير جاهز ومرفق! مستني رأيك!", "Upbeat, with exclamation marks", "أهلًا يا نادر!",
                "تحياتي، ياسر"},
        };
    case StyleCategory::other:
        return {
            {Tone::formal, "تستهدف الحملة العملاء العائدين خلال شهر رمضان.", "Formal document line", std::nullopt,
                std::nullopt},
            {Tone::casual, "الحملة بتستهدف العملا اللي بيرجعوا في رمضان", "Plain, lighter punctuation", std::nullopt,
                std::nullopt},
            {Tone::excited, "الحملة بتستهدف العملا اللي بيرجعوا في رمضان!", "More exclamation where it is positive",
                std::nullopt, std::nullopt},
        };
    }
    return {};
}

// The view points at a literal with static lifetime, so it stays valid after the call. The levels
// share one message: `light` drops the filler words of `none`, and `medium` also changes the
// second clause.
std::string_view ToneSamples::cleanupSample(CleanupLevel level)
{
    switch (level) {
    case CleanupLevel::none:
        return "اممم الاجتماع، يعني، اتأجل لبكرة فـ… ابعتلي الملفات";
    case CleanupLevel::light:
        return "الاجتماع اتأجل لبكرة، فابعتلي الملفات.";
    case CleanupLevel::medium:
        return "الاجتماع اتأجل لبكرة، ابعتلي الملفات النهارده.";
    }
    return {};
}

} // namespace zorvi
