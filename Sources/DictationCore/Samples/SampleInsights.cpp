/*
 * Builds the insights record, the voice profile and the models and share deck made from them. The
 * record's days come from a fixed number sequence and are shaped into word counts by their
 * distance from the sample day. insightsModel gathers the parts its options ask for, and the
 * certificate and share samples both go through it.
 */
#include "Samples/SampleInsights.h"

#include "Insights/CivilDay.h"
#include "Samples/SampleClock.h"
#include "Samples/SampleHistory.h"

#include <cmath>
#include <string>

namespace zorvi::Samples {

namespace {

// A linear congruential sequence: the same days on every run and machine.
class HeatmapDraws {
public:
    double next()
    {
        // From the first state 7 the sum is 7 * 9301 + 49297 = 114404, below the modulus, so the
        // first draw is about 0.4904. Results stay in 0 up to but not including 1. The product can
        // pass 2^31, hence the 64-bit state.
        m_state = (m_state * 9301 + 49297) % 233280;
        return static_cast<double>(m_state) / 233280.0;
    }

private:
    std::int64_t m_state {7};
};

std::int64_t dayWords(int back, double r)
{
    const auto scaled = [r](double by) { return static_cast<std::int64_t>(std::floor(r * by)); };
    if (back <= 11)
        return scaled(900) + 120;
    if (back == 12)
        return 0;
    if (r < 0.3)
        return 0;
    if (r < 0.5)
        return scaled(200) + 1;
    if (r < 0.72)
        return scaled(200) + 260;
    if (r < 0.9)
        return scaled(200) + 520;
    return 800;
}

std::string languageCode(Lang lang)
{
    return lang == Lang::ar ? "ar" : "en";
}

} // namespace

InsightsResponse insightsSample(std::int64_t desktop)
{
    InsightsResponse record;
    record.lifetimeWords = desktop;
    record.desktopWords = desktop;
    record.monthWords = 6420;
    record.fixes = {{"wordsCorrected", 1284}, {"dictionaryFixes", 96}};
    record.kinds = {{"personal", 3100, 8600}, {"work", 2400, 9400}, {"email", 1500, 3800}, {"ai", 1900, 6200},
        {"documents", 900, 2000}, {"other", 400, 1200}};
    record.streak = {12, 31};
    const std::string today = CivilDay::of(sampleNow(), std::string(cairoZone));
    HeatmapDraws draws;
    // Runs from the oldest day to today, 371 days in all. Every day takes one draw, even when
    // dayWords ignores it, so changing the start or order changes the counts of other days.
    for (int back = 370; back >= 0; --back) {
        const double r = draws.next();
        record.heatmap.push_back({CivilDay::add(today, -back).value_or(today), dayWords(back, r)});
    }
    record.typingSpeeds = TypingSpeeds {
        .source = "Hadid and Salem, Typing Speed of Office Workers, Journal of Input Studies, 2019",
        .meanWpm = 51.56,
        .sdWpm = 20.2,
    };
    return record;
}

CachedVoiceProfile voiceProfile(Lang lang)
{
    CachedVoiceProfile cached;
    cached.milestone = 37000;
    cached.language = languageCode(lang);
    if (lang == Lang::ar)
        cached.profile = {"الريّس اللي بيخلّص كل حاجة بصوته", "«تمام كده»", "CPC", "التلات، الساعة 10 الصبح"};
    else
        cached.profile
            = {"The boss who gets everything done by voice", "“Okay, that’s it”", "CPC", "Tuesdays, 10 in the morning"};
    return cached;
}

InsightsModel insightsModel(Lang lang, const InsightsModelOptions& options)
{
    std::optional<InsightsResponse> record;
    if (options.withRecord)
        record = insightsSample(options.desktop);
    std::vector<HistoryEntry> local;
    if (options.withLocalEntry)
        local.push_back(insightsEntry());
    std::optional<CachedVoiceProfile> voice;
    if (options.withVoice)
        voice = voiceProfile(lang);
    return InsightsModel::make(
        record, local, sampleNow(), std::string(cairoZone), std::nullopt, voice, options.mode, languageCode(lang));
}

InsightsModel linkedInModel(Lang lang)
{
    return insightsModel(lang, {.withLocalEntry = false, .mode = std::nullopt});
}

ShareDeck shareDeck(Lang lang, std::optional<Milestone> milestone, std::optional<std::int64_t> last30)
{
    const InsightsModel model = insightsModel(lang, {.withVoice = true, .mode = std::nullopt});
    std::optional<VoiceProfile> voice;
    // The profile is read back from the finished model, so the deck has a voice only when the
    // model reports one as ready.
    if (const auto* ready = std::get_if<VoiceReady>(&model.voice))
        voice = ready->profile;
    return ShareDeck::make(model, model.thisMonth, voice, lang == Lang::ar,
        ShareDeck::month(sampleNow(), std::string(cairoZone)), milestone, last30);
}

} // namespace zorvi::Samples
