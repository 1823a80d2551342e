/*
 * Turns the figures of a month into a list of share cards worded in Arabic or English. make()
 * tests each figure in display order, has a wording helper write the value, label and post text,
 * and hands them to shareCard(), which adds the file name and strips directional controls from the
 * post text. ledByMilestone() and index() read the finished list by tag, and month() derives a
 * month key from an instant.
 */
#include "ShareCards/ShareDeck.h"

#include "Insights/CivilDay.h"
#include "Insights/InsightsCopy.h"
#include "Insights/InsightsModel.h"
#include "Insights/MilestoneCopy.h"
#include "ShareCards/TimeSaved.h"
#include "Text/BidiText.h"
#include "Text/CountText.h"

namespace zorvi {

namespace {

// A card's texts before it has a kind and a file name; `text` may still carry directional marks at
// this point.
struct ShareWording {
    std::string value;
    std::string label;
    std::string text;
};

// Isolated in Arabic so that the digits and separators keep their order inside right-to-left text.
std::string shareFigure(std::int64_t value, bool arabic)
{
    const std::string figure = CountText::number(value);
    return arabic ? BidiText::isolateLTR(figure) : figure;
}

ShareWording monthWordsWording(std::int64_t words, bool arabic)
{
    // The card shows the bare figure with its noun in the label, while the posted sentence takes
    // the counted phrase from arabicWords().
    if (arabic)
        return {shareFigure(words, true), "كلمة أمليتها هذا الشهر",
            "كتبت " + InsightsCopy::arabicWords(words) + " بصوتي هذا الشهر مع زورفي."};
    return {shareFigure(words, false), "words dictated this month",
        "I dictated " + CountText::number(words) + (words == 1 ? " word" : " words") + " this month with Zorvi."};
}

ShareWording timeSavedWording(std::int64_t minutes, bool arabic)
{
    const std::string duration = TimeSaved::text(minutes, arabic);
    if (arabic)
        return {duration, "وفّرتها هذا الشهر", "وفّر لي زورفي " + duration + " هذا الشهر."};
    return {duration, "saved this month", "Zorvi saved me " + duration + " this month."};
}

// Serves both the streak card and a streak milestone, so the two read alike.
ShareWording streakWording(std::int64_t days, bool arabic)
{
    if (arabic) {
        const std::string phrase = InsightsCopy::arabicDays(days);
        return {phrase, "على التوالي مع زورفي", phrase + " على التوالي أكتب بصوتي مع زورفي."};
    }
    return {CountText::number(days) + " days", "in a row with Zorvi",
        CountText::number(days) + " days in a row dictating with Zorvi."};
}

ShareWording voiceWording(const std::string& archetype, bool arabic)
{
    if (arabic)
        return {archetype, "ملفي الصوتي في زورفي", "ملفي الصوتي في زورفي: " + archetype};
    return {archetype, "My Zorvi Voice Profile", "My Zorvi Voice Profile: " + archetype};
}

// Only a top-user milestone uses `last30`. A kind that matches no case gives nothing, and make()
// then adds no milestone card.
std::optional<ShareWording> milestoneWording(
    const Milestone& milestone, std::optional<std::int64_t> last30, bool arabic)
{
    const std::int64_t value = milestone.value;
    switch (milestone.kind) {
    case MilestoneKind::words:
        if (arabic)
            return ShareWording {shareFigure(value, true), "كلمة كتبتها بصوتك مع زورفي",
                "كتبت " + InsightsCopy::arabicWords(value) + " بصوتي مع زورفي."};
        return ShareWording {shareFigure(value, false), "words dictated with Zorvi",
            "I've dictated " + CountText::number(value) + " words with Zorvi."};
    case MilestoneKind::streak:
        return streakWording(value, arabic);
    case MilestoneKind::topUser: {
        const std::string badge = MilestoneCopy::badge(value, arabic);
        // Without the 30-day count the card falls back to a wording that states no number of
        // words.
        if (!last30) {
            if (arabic)
                return ShareWording {badge, "من الأوائل في زورفي", "أنا من الأوائل في زورفي."};
            return ShareWording {badge, "Zorvi top user", "I'm a Zorvi top user."};
        }
        if (arabic)
            return ShareWording {badge,
                InsightsCopy::arabicWords(*last30) + " في " + BidiText::isolateLTR("30") + " يومًا",
                "أنا من الأوائل في زورفي: كتبت " + InsightsCopy::arabicWords(*last30) + " بصوتي في آخر 30 يومًا."};
        return ShareWording {badge, CountText::number(*last30) + " words in 30 days",
            "I'm a Zorvi top user: " + CountText::number(*last30) + " words dictated in the last 30 days."};
    }
    }
    return std::nullopt;
}

std::string_view fileWord(ShareCardTag tag)
{
    switch (tag) {
    case ShareCardTag::milestone:
        return "milestone";
    case ShareCardTag::monthWords:
        return "words";
    case ShareCardTag::timeSaved:
        return "time";
    case ShareCardTag::streak:
        return "streak";
    case ShareCardTag::voiceProfile:
        return "voice";
    }
    return "card";
}

ShareCard shareCard(ShareCardKind kind, ShareWording wording, std::string_view month)
{
    // Built before the return statement because that moves `kind` away. A streak card for
    // "2025-05" is named "zorvi-streak-2025-05.png".
    const std::string fileName = "zorvi-" + std::string(fileWord(kind.tag())) + "-" + std::string(month) + ".png";
    return {std::move(kind), std::move(wording.value), std::move(wording.label), BidiText::stripControls(wording.text),
        fileName};
}

} // namespace

ShareDeck ShareDeck::make(const InsightsModel& model, std::int64_t monthWords, const std::optional<VoiceProfile>& voice,
    bool arabic, std::string_view month, const std::optional<Milestone>& milestone, std::optional<std::int64_t> last30)
{
    ShareDeck deck;
    // Has to come first: ledByMilestone() looks at the front card alone.
    if (milestone) {
        if (auto wording = milestoneWording(*milestone, last30, arabic))
            deck.cards.push_back(shareCard(ShareCardKind::milestone(*milestone), std::move(*wording), month));
    }
    if (monthWords >= 1) {
        deck.cards.push_back(
            shareCard(ShareCardKind::monthWords(monthWords), monthWordsWording(monthWords, arabic), month));
        // A month with words can still lack a time card: 10 words at 150 a minute save 10/40 -
        // 10/150 = 0.18 minutes, which rounds to 0.
        const std::int64_t minutes = TimeSaved::minutes(monthWords, model.wpm);
        if (minutes >= 1)
            deck.cards.push_back(
                shareCard(ShareCardKind::timeSaved(minutes), timeSavedWording(minutes, arabic), month));
    }
    const std::int64_t streak = model.streak;
    // A streak milestone of the same length already shows this streak.
    const bool streakShownByMilestone
        = milestone && milestone->kind == MilestoneKind::streak && milestone->value == streak;
    // A streak shows from two days on. At 30 days, a 30-day milestone takes this card's place,
    // while a 7-day milestone leaves it in.
    if (streak >= 2 && !streakShownByMilestone)
        deck.cards.push_back(shareCard(ShareCardKind::streak(streak), streakWording(streak, arabic), month));
    // The model decides whether there is a voice card at all; a `voice` passed in only replaces
    // the profile shown and adds no card by itself.
    if (const auto* ready = std::get_if<VoiceReady>(&model.voice)) {
        const VoiceProfile& shown = voice ? *voice : ready->profile;
        deck.cards.push_back(
            shareCard(ShareCardKind::voiceProfile(shown.archetype), voiceWording(shown.archetype, arabic), month));
    }
    return deck;
}

bool ShareDeck::ledByMilestone() const
{
    // The emptiness test must stay in front, since front() on an empty vector is undefined.
    return !cards.empty() && cards.front().kind.tag() == ShareCardTag::milestone;
}

std::optional<std::size_t> ShareDeck::index(ShareCardTag tag) const
{
    for (std::size_t position = 0; position < cards.size(); ++position) {
        if (cards[position].kind.tag() == tag)
            return position;
    }
    return std::nullopt;
}

std::string ShareDeck::month(TimePoint instant, const std::string& timeZoneId)
{
    // The day string without its day: a year of any length keeps all its digits.
    const std::string day = CivilDay::of(instant, timeZoneId);
    const std::size_t lastHyphen = day.rfind('-');
    // In "2025-05-14" the last hyphen is at 7, which leaves "2025-05". A string with no hyphen
    // after its first character comes back whole.
    return lastHyphen == std::string::npos || lastHyphen == 0 ? day : day.substr(0, lastHyphen);
}

} // namespace zorvi
