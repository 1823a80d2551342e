/*
 * Checks the sample texts shown for each writing category: their layout shape, their tones, their
 * reading direction and the exact wording of a selection of them. The tones have to match
 * StyleModel::allowedTones in content and order, so adding or reordering a tone there needs the
 * same change in the samples. The cleanup sentences are looked up separately, by level alone.
 */
#include "Settings/StyleModel.h"
#include "Settings/ToneSamples.h"
#include "Support/RawEnum.h"
#include "Text/BidiText.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(ToneSamples, EveryCategoryShowsOneSamplePerAllowedToneInItsShape)
{
    const std::vector<std::pair<StyleCategory, ToneSamples::Shape>> shapes {
        {StyleCategory::personal, ToneSamples::Shape::chatBubble},
        {StyleCategory::work, ToneSamples::Shape::workMessage},
        {StyleCategory::email, ToneSamples::Shape::emailCard},
        {StyleCategory::other, ToneSamples::Shape::documentLine},
    };
    for (const auto& [category, shape] : shapes) {
        EXPECT_EQ(ToneSamples::shape(category), shape);
        const std::vector<ToneSample> samples = ToneSamples::samples(category);
        std::vector<Tone> tones;
        for (const ToneSample& sample : samples) {
            tones.push_back(sample.tone);
            // Arabic and English text put into each other's field would fail here, because the
            // direction is worked out from the text itself.
            EXPECT_EQ(BidiText::naturalDirection(sample.arabic), TextDirection::rightToLeft) << sample.arabic;
            EXPECT_EQ(BidiText::naturalDirection(sample.english), TextDirection::leftToRight) << sample.english;
            // Greeting and sign-off must both be present for e-mail and both be absent elsewhere,
            // so one flag serves both checks.
            const bool email = category == StyleCategory::email;
            EXPECT_EQ(sample.greeting.has_value(), email) << sample.english;
            EXPECT_EQ(sample.signOff.has_value(), email) << sample.english;
        }
        // Comparing whole vectors also catches a missing, doubled or misplaced tone.
        EXPECT_EQ(tones, StyleModel::allowedTones(category)) << toRaw(category);
    }
}

TEST(ToneSamples, SamplesReadInBothLanguagesPerTone)
{
    struct Case {
        StyleCategory category;
        // Position within the category's samples, which follows the order of its allowed tones;
        // at() throws when it is out of range.
        std::size_t index;
        ToneSample sample;
    };
    // The values after the tone are the Arabic text, the English text, the greeting and the
    // sign-off. The comparison is exact, so punctuation counts, down to the curly apostrophe in
    // one sample.
    const std::vector<Case> cases {
        {StyleCategory::personal, 0, {Tone::formal, "تمام، هعدّي عليك الساعة 8.", "Okay, I'll pick you up at 8."}},
        {StyleCategory::personal, 2, {Tone::veryCasual, "تمام هعدي عليك 8", "ok pick u up at 8"}},
        {StyleCategory::work, 1,
            {Tone::casual, "بعت التقرير ومستني ملاحظاتك", "sent the report, waiting for your notes"}},
        {StyleCategory::work, 2,
            {Tone::excited, "التقرير اتبعت! مستني رأيك!", "Report sent! Can\u2019t wait to hear what you think!"}},
        {StyleCategory::email, 0,
            {Tone::formal, "مرفق التقرير الشهري، ويسعدني تلقّي ملاحظاتك.", "Formal greeting and sign-off",
                "أهلًا أستاذ نادر،", "مع التحية، ياسر"}},
        {StyleCategory::email, 2,
            {Tone::excited, "التقرير جاهز ومرفق! مستني رأيك!", "Upbeat, with exclamation marks", "أهلًا يا نادر!",
                "تحياتي، ياسر"}},
        {StyleCategory::other, 1,
            {Tone::casual, "الحملة بتستهدف العملا اللي بيرجعوا في رمضان", "Plain, lighter punctuation"}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ToneSamples::samples(test.category).at(test.index), test.sample) << test.sample.english;
}

TEST(ToneSamples, EachCleanupLevelHasItsOwnSentence)
{
    // The three sentences are one dictation, cleaned further each time: light drops the
    // hesitations and the trailing-off, medium also drops the joining letter before the verb and
    // adds a word for today.
    EXPECT_EQ(ToneSamples::cleanupSample(CleanupLevel::none), "اممم الاجتماع، يعني، اتأجل لبكرة فـ… ابعتلي الملفات");
    EXPECT_EQ(ToneSamples::cleanupSample(CleanupLevel::light), "الاجتماع اتأجل لبكرة، فابعتلي الملفات.");
    EXPECT_EQ(ToneSamples::cleanupSample(CleanupLevel::medium), "الاجتماع اتأجل لبكرة، ابعتلي الملفات النهارده.");
}

} // namespace
} // namespace zorvi
