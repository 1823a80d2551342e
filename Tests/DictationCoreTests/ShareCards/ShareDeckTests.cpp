/*
 * Checks how a deck of share cards is put together from an insights model, the month's word count,
 * an optional replacement voice profile and an optional milestone. Each source yields a card only
 * if it has something worth showing, and the cards then stand in a fixed order with the milestone
 * in front. The small builders below fill in just the model fields a test needs, and cards are
 * looked up by tag. The estimate of time saved, the month key used in file names and the visible
 * window of the card strip are tested alongside.
 */
#include "Insights/InsightsModel.h"
#include "ShareCards/ShareDeck.h"
#include "ShareCards/ShareStrip.h"
#include "ShareCards/TimeSaved.h"
#include "TestSupport/BidiMarks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::lri;
using fixtures::pdi;

// Ends up in the file name of each card, as in "zorvi-words-2025-05.png".
constexpr std::string_view deckMonth = "2025-05";

VoiceProfile profileNamed(std::string archetype)
{
    VoiceProfile profile;
    profile.archetype = std::move(archetype);
    return profile;
}

// The voice is hidden unless a test asks for it, so a deck built from this model has no voice card
// by default.
InsightsModel modelWith(std::optional<std::int64_t> wpm, std::int64_t streak, VoiceState voice = VoiceHidden {})
{
    InsightsModel model;
    model.wpm = wpm;
    model.streak = streak;
    model.voice = std::move(voice);
    return model;
}

std::vector<ShareCardTag> tagsOf(const ShareDeck& deck)
{
    std::vector<ShareCardTag> tags;
    for (const ShareCard& card : deck.cards)
        tags.push_back(card.kind.tag());
    return tags;
}

// The reference points into the deck, so the deck must outlive it; do not pass a temporary and
// keep the result. A missing tag makes value() throw, which fails the test at once.
const ShareCard& cardOf(const ShareDeck& deck, ShareCardTag tag)
{
    return deck.cards.at(deck.index(tag).value());
}

TEST(TimeSaved, MinutesClampTheSpeakingSpeedAndRoundHalvesAway)
{
    struct Case {
        std::int64_t words;
        std::optional<std::int64_t> wpm;
        std::int64_t minutes;
    };
    // The result is the time to type the words at 40 a minute less the time to speak them: 4000
    // words at 250 wpm give 100 − 16 = 84. A missing speed fits 150 wpm, 100 − 26.67 = 73.33, so
    // 73. Very fast speeds are capped, so 1000 wpm also gives 84, while 30, 0 and −20 are all
    // raised to 60: 100 − 66.67 = 33.33. A negative word count gives 0, not negative minutes.
    const std::vector<Case> cases {
        {4000, std::nullopt, 73},
        {4000, 250, 84},
        {4000, 1000, 84},
        {4000, 30, 33},
        {4000, 0, 33},
        {4000, -20, 33},
        {40, std::nullopt, 1},
        {0, std::nullopt, 0},
        {-50, 120, 0},
        // At 60 wpm every 120 words save a minute: halves go away from zero, not to even.
        {60, 60, 1},
        {300, 60, 3},
        {20, 200, 0},
    };
    for (const Case& item : cases)
        EXPECT_EQ(TimeSaved::minutes(item.words, item.wpm), item.minutes)
            << item.words << " words at " << item.wpm.value_or(-1);
    // 12,345 words at 180 wpm: 308.625 − 68.58 = 240.04.
    EXPECT_EQ(TimeSaved::minutes(12345, 180), 240);
    // Speaking below typing speed (clamped to 60) still saves: 2.5 − 1.6667 = 0.83 → 1.
    EXPECT_EQ(TimeSaved::minutes(100, 10), 1);
}

TEST(TimeSaved, DurationTextsInBothLanguages)
{
    // A zero minutes part is dropped once there are whole hours, so 60 is "1 h", but a total of
    // zero still reads "0 min".
    EXPECT_EQ(TimeSaved::text(45, false), "45 min");
    EXPECT_EQ(TimeSaved::text(0, false), "0 min");
    EXPECT_EQ(TimeSaved::text(60, false), "1 h");
    EXPECT_EQ(TimeSaved::text(73, false), "1 h 13 min");
    EXPECT_EQ(TimeSaved::text(240, false), "4 h");
    // Hours are never turned into days, and from a thousand on they get a group separator.
    EXPECT_EQ(TimeSaved::text(60 * 1234 + 5, false), "1,234 h 5 min");
    // Each number is wrapped in its own directional isolate with the unit outside, so digits keep
    // their order within right-to-left text. With hours and minutes there are two isolates, not
    // one around the whole.
    EXPECT_EQ(TimeSaved::text(45, true), lri + "45" + pdi + " د");
    EXPECT_EQ(TimeSaved::text(240, true), lri + "4" + pdi + " س");
    EXPECT_EQ(TimeSaved::text(73, true), lri + "1" + pdi + " س " + lri + "13" + pdi + " د");
}

TEST(ShareDeck, CardsComeInTheirOrderEachOnlyWhenItHasSomethingToShow)
{
    const InsightsModel model = modelWith(120, 9, VoiceReady {profileNamed("The Sprinter")});
    const ShareDeck full
        = ShareDeck::make(model, 4000, std::nullopt, false, deckMonth, Milestone {MilestoneKind::words, 10000});
    // The order is part of the contract: the milestone leads, then words, time, streak and voice.
    // The streak of 9 stays because this milestone counts words.
    EXPECT_EQ(tagsOf(full),
        (std::vector {ShareCardTag::milestone, ShareCardTag::monthWords, ShareCardTag::timeSaved, ShareCardTag::streak,
            ShareCardTag::voiceProfile}));
    EXPECT_TRUE(full.ledByMilestone());
    EXPECT_EQ(full.index(ShareCardTag::streak), 3U);
    std::vector<std::string> files;
    for (const ShareCard& card : full.cards)
        files.push_back(card.fileName);
    // The month key is shared, so only the middle word tells the files apart; two cards with the
    // same word would get the same name. The milestone and voice cards carry the month too,
    // although neither is a monthly figure.
    EXPECT_EQ(files,
        (std::vector<std::string> {"zorvi-milestone-2025-05.png", "zorvi-words-2025-05.png", "zorvi-time-2025-05.png",
            "zorvi-streak-2025-05.png", "zorvi-voice-2025-05.png"}));

    const ShareDeck plain = ShareDeck::make(model, 4000, std::nullopt, false, deckMonth);
    EXPECT_FALSE(plain.ledByMilestone());
    EXPECT_EQ(plain.cards.size(), 4U);

    // No words this month: no words or time card, whatever the speed.
    const ShareDeck quiet = ShareDeck::make(modelWith(250, 1), 0, std::nullopt, false, deckMonth);
    // A streak of 1 is too short and the voice is hidden, so nothing is left. Asking whether a
    // milestone leads must also work on a deck without a first card.
    EXPECT_TRUE(quiet.empty());
    EXPECT_FALSE(quiet.ledByMilestone());
    EXPECT_EQ(quiet.index(ShareCardTag::monthWords), std::nullopt);
}

TEST(ShareDeck, MonthWordsAndTimeSavedCards)
{
    const ShareDeck one = ShareDeck::make(modelWith(std::nullopt, 0), 1, std::nullopt, false, deckMonth);
    // One word saves 1/40 − 1/150 of a minute, which rounds to 0, and a time card of zero minutes
    // is left out. This must be an ASSERT because the next lines index the first card.
    ASSERT_EQ(tagsOf(one), (std::vector {ShareCardTag::monthWords})) << "one word saves no time";
    EXPECT_EQ(one.cards[0].shareText, "I dictated 1 word this month with Zorvi.");
    EXPECT_EQ(one.cards[0].kind, ShareCardKind::monthWords(1));

    // Forty words save 1 − 0.27 = 0.73 minutes, which rounds up to 1 and is enough for the card to
    // appear.
    const ShareDeck forty = ShareDeck::make(modelWith(std::nullopt, 0), 40, std::nullopt, false, deckMonth);
    EXPECT_EQ(cardOf(forty, ShareCardTag::timeSaved).value, "1 min");
    EXPECT_EQ(forty.index(ShareCardTag::streak), std::nullopt);

    const ShareDeck big = ShareDeck::make(modelWith(180, 0), 12345, std::nullopt, false, deckMonth);
    const ShareCard& words = cardOf(big, ShareCardTag::monthWords);
    EXPECT_EQ(words.value, "12,345");
    EXPECT_EQ(words.label, "words dictated this month");
    EXPECT_EQ(words.shareText, "I dictated 12,345 words this month with Zorvi.");
    const ShareCard& saved = cardOf(big, ShareCardTag::timeSaved);
    // The kind keeps the plain number of minutes, 240, while the value holds the formatted text.
    EXPECT_EQ(saved.kind, ShareCardKind::timeSaved(240));
    EXPECT_EQ(saved.value, "4 h");
    EXPECT_EQ(saved.label, "saved this month");
    EXPECT_EQ(saved.shareText, "Zorvi saved me 4 h this month.");

    const ShareDeck arabic = ShareDeck::make(modelWith(180, 0), 12345, std::nullopt, true, deckMonth);
    const ShareCard& arabicWords = cardOf(arabic, ShareCardTag::monthWords);
    EXPECT_EQ(arabicWords.value, lri + "12,345" + pdi);
    EXPECT_EQ(arabicWords.label, "كلمة أمليتها هذا الشهر");
    EXPECT_EQ(arabicWords.shareText, "كتبت 12,345 كلمة بصوتي هذا الشهر مع زورفي.");
    EXPECT_EQ(cardOf(arabic, ShareCardTag::timeSaved).shareText, "وفّر لي زورفي 4 س هذا الشهر.");
    EXPECT_EQ(cardOf(arabic, ShareCardTag::timeSaved).value, lri + "4" + pdi + " س");
}

TEST(ShareDeck, StreakCardFromTwoDaysAndNotBesideTheSameStreakMilestone)
{
    // One day is not yet a streak; the card starts at two.
    EXPECT_EQ(
        ShareDeck::make(modelWith(std::nullopt, 1), 0, std::nullopt, false, deckMonth).index(ShareCardTag::streak),
        std::nullopt);
    const ShareDeck two = ShareDeck::make(modelWith(std::nullopt, 2), 0, std::nullopt, false, deckMonth);
    EXPECT_EQ(cardOf(two, ShareCardTag::streak).value, "2 days");
    EXPECT_EQ(cardOf(two, ShareCardTag::streak).label, "in a row with Zorvi");
    EXPECT_EQ(cardOf(two, ShareCardTag::streak).shareText, "2 days in a row dictating with Zorvi.");

    const Milestone week {MilestoneKind::streak, 7};
    // The milestone already says 7 days, so a streak card with the same number would repeat it and
    // is dropped. At 8 the two differ and both appear.
    EXPECT_EQ(tagsOf(ShareDeck::make(modelWith(std::nullopt, 7), 0, std::nullopt, false, deckMonth, week)),
        (std::vector {ShareCardTag::milestone}));
    EXPECT_EQ(tagsOf(ShareDeck::make(modelWith(std::nullopt, 8), 0, std::nullopt, false, deckMonth, week)),
        (std::vector {ShareCardTag::milestone, ShareCardTag::streak}));
    // A words milestone of the streak's number hides nothing.
    EXPECT_EQ(tagsOf(ShareDeck::make(
                  modelWith(std::nullopt, 7), 0, std::nullopt, false, deckMonth, Milestone {MilestoneKind::words, 7})),
        (std::vector {ShareCardTag::milestone, ShareCardTag::streak}));

    const ShareDeck arabic = ShareDeck::make(modelWith(std::nullopt, 12), 0, std::nullopt, true, deckMonth);
    EXPECT_EQ(cardOf(arabic, ShareCardTag::streak).value, lri + "12" + pdi + " يومًا");
    EXPECT_EQ(cardOf(arabic, ShareCardTag::streak).shareText, "12 يومًا على التوالي أكتب بصوتي مع زورفي.");
}

TEST(ShareDeck, VoiceCardOnlyWhileTheVoiceCardIsReady)
{
    const VoiceProfile shown = profileNamed("The Narrator");
    const VoiceProfile given = profileNamed("The Poet");
    // With no replacement profile passed in, the card takes the one held by the model's ready
    // state.
    const ShareDeck own
        = ShareDeck::make(modelWith(std::nullopt, 0, VoiceReady {shown}), 0, std::nullopt, false, deckMonth);
    EXPECT_EQ(own.cards.at(0).kind, ShareCardKind::voiceProfile("The Narrator"));
    EXPECT_EQ(own.cards.at(0).label, "My Zorvi Voice Profile");
    EXPECT_EQ(own.cards.at(0).shareText, "My Zorvi Voice Profile: The Narrator");

    // A profile passed in wins over the one in the model.
    const ShareDeck replaced
        = ShareDeck::make(modelWith(std::nullopt, 0, VoiceReady {shown}), 0, given, false, deckMonth);
    EXPECT_EQ(replaced.cards.at(0).value, "The Poet");

    // The state decides whether there is a card at all: a replacement profile does not bring one
    // back, nor does the profile still held by a state that needs a refresh.
    for (const VoiceState& state :
        std::vector<VoiceState> {VoiceNeedsRefresh {shown}, VoiceLocked {10, 2000}, VoiceHidden {}})
        EXPECT_TRUE(ShareDeck::make(modelWith(std::nullopt, 0, state), 0, given, false, deckMonth).empty());

    const ShareDeck arabic = ShareDeck::make(
        modelWith(std::nullopt, 0, VoiceReady {profileNamed("الراوي")}), 0, std::nullopt, true, deckMonth);
    EXPECT_EQ(arabic.cards.at(0).shareText, "ملفي الصوتي في زورفي: الراوي");
}

TEST(ShareDeck, MilestoneCards)
{
    const InsightsModel model = modelWith(std::nullopt, 0);
    // No words, no streak and a hidden voice leave the milestone as the only card. The card is
    // returned by value because the deck dies with the call. EXPECT is used since ASSERT cannot
    // return from a function that yields a value; at(0) still throws if the deck is empty.
    const auto milestoneCard = [&](Milestone milestone, std::optional<std::int64_t> last30, bool arabic) {
        const ShareDeck deck = ShareDeck::make(model, 0, std::nullopt, arabic, deckMonth, milestone, last30);
        EXPECT_EQ(deck.cards.size(), 1U);
        return deck.cards.at(0);
    };

    // The 500 words of the last 30 days are passed on purpose: they belong to the top-user card
    // and must not change a words milestone.
    const ShareCard words = milestoneCard({MilestoneKind::words, 100000}, 500, false);
    EXPECT_EQ(words.value, "100,000");
    EXPECT_EQ(words.label, "words dictated with Zorvi");
    EXPECT_EQ(words.shareText, "I've dictated 100,000 words with Zorvi.");
    const ShareCard wordsArabic = milestoneCard({MilestoneKind::words, 100000}, std::nullopt, true);
    EXPECT_EQ(wordsArabic.value, lri + "100,000" + pdi);
    EXPECT_EQ(wordsArabic.shareText, "كتبت 100,000 كلمة بصوتي مع زورفي.");

    const ShareCard streak = milestoneCard({MilestoneKind::streak, 30}, std::nullopt, false);
    EXPECT_EQ(streak.value, "30 days");
    // The file name says only "milestone", whatever kind it is.
    EXPECT_EQ(streak.fileName, "zorvi-milestone-2025-05.png");

    const Milestone top {MilestoneKind::topUser, 202505};
    const ShareCard shortTop = milestoneCard(top, std::nullopt, false);
    // 202505 is shown by month name alone, without the year. The no-break spaces keep the text
    // from wrapping around the dot.
    EXPECT_EQ(shortTop.value, "Top user\u00A0·\u00A0May");
    EXPECT_EQ(shortTop.label, "Zorvi top user");
    EXPECT_EQ(shortTop.shareText, "I'm a Zorvi top user.");
    // A 30-day count replaces the general label and extends the share text; without one, both fall
    // back to the short wording above.
    const ShareCard countedTop = milestoneCard(top, 48210, false);
    EXPECT_EQ(countedTop.label, "48,210 words in 30 days");
    EXPECT_EQ(countedTop.shareText, "I'm a Zorvi top user: 48,210 words dictated in the last 30 days.");
    const ShareCard arabicTop = milestoneCard(top, 48210, true);
    EXPECT_EQ(arabicTop.label, lri + "48,210" + pdi + " كلمات في " + lri + "30" + pdi + " يومًا");
    EXPECT_EQ(arabicTop.shareText, "أنا من الأوائل في زورفي: كتبت 48,210 كلمات بصوتي في آخر 30 يومًا.");
    EXPECT_EQ(milestoneCard(top, std::nullopt, true).shareText, "أنا من الأوائل في زورفي.");
}

TEST(ShareDeck, ArabicShareTextsCarryNoDirectionalMarks)
{
    const InsightsModel model = modelWith(130, 5, VoiceReady {profileNamed("الراوي")});
    // The inputs are chosen so that all five card kinds appear: a milestone, 2345 words, the time
    // they save, a streak of 5 and a ready voice.
    const ShareDeck deck
        = ShareDeck::make(model, 2345, std::nullopt, true, deckMonth, Milestone {MilestoneKind::topUser, 202512}, 3003);
    // Without this check the loop below would pass on an empty or shortened deck.
    ASSERT_EQ(deck.cards.size(), 5U);
    for (const ShareCard& card : deck.cards) {
        EXPECT_EQ(card.shareText.find(lri), std::string::npos) << card.shareText;
        EXPECT_EQ(card.shareText.find(pdi), std::string::npos) << card.shareText;
    }
    // The value drawn on the card does keep its marks, so they are absent only from the text meant
    // for posting.
    EXPECT_NE(cardOf(deck, ShareCardTag::monthWords).value.find(lri), std::string::npos);
}

TEST(ShareDeck, MonthKeyIsTheCalendarMonthInTheTimeZone)
{
    // 2025-05-31 22:30 UTC is already June in Dubai.
    const TimePoint lateMay = std::chrono::sys_days {std::chrono::year {2025} / 5 / 31} + std::chrono::hours {22}
        + std::chrono::minutes {30};
    // The same instant is 15:30 on 31 May in Los Angeles and 02:30 on 1 June in Dubai, so only the
    // zone ahead of UTC moves to the next month.
    EXPECT_EQ(ShareDeck::month(lateMay, "UTC"), "2025-05");
    EXPECT_EQ(ShareDeck::month(lateMay, "Asia/Dubai"), "2025-06");
    EXPECT_EQ(ShareDeck::month(lateMay, "America/Los_Angeles"), "2025-05");
}

TEST(ShareStrip, WindowKeepsTheSelectedCardSecondWithoutRunningPastTheEnd)
{
    struct Case {
        int selected;
        int count;
        ShareStrip::Range range;
    };
    // Ranges are half-open and span at most four cards. The start is the selected index less one,
    // held between 0 and count − 4: card 3 of 8 gives {2, 6}, while card 7 would start at 6 and is
    // pulled back to 4, giving {4, 8}. Four cards or fewer are shown whole, and a zero or negative
    // count gives an empty range. A negative selection counts from the start.
    const std::vector<Case> cases {
        {0, 3, {0, 3}},
        {2, 4, {0, 4}},
        {0, 0, {0, 0}},
        {0, -1, {0, 0}},
        {0, 5, {0, 4}},
        {1, 5, {0, 4}},
        {2, 5, {1, 5}},
        {3, 5, {1, 5}},
        {4, 5, {1, 5}},
        {3, 8, {2, 6}},
        {7, 8, {4, 8}},
        {-3, 8, {0, 4}},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(ShareStrip::window(item.selected, item.count), item.range) << item.selected << " of " << item.count;
    }
}

} // namespace
} // namespace zorvi
