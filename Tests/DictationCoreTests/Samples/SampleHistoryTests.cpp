/*
 * Pins the sample history, insights and share cards to exact values, so that whatever is built on
 * them looks the same on each run. The samples hang on one fixed instant and the Cairo time zone:
 * history entries lie before it, the heatmap ends on its day and the share files carry its month.
 * Expected figures are written out instead of computed, so a change to the sample data shows up
 * here and has to be made in both places.
 */
#include "Insights/CivilDay.h"
#include "Samples/SampleClock.h"
#include "Samples/SampleHistory.h"
#include "Samples/SampleInsights.h"

#include <gtest/gtest.h>
#include <numeric>

namespace zorvi::test {

namespace {

// Days are compared in the samples' own zone, not the machine's, so the result does not depend on
// where the tests run.
std::string cairoDay(TimePoint instant)
{
    return CivilDay::of(instant, std::string(Samples::cairoZone));
}

} // namespace

TEST(SampleClockTest, NowIsTheSameInstantEverywhere)
{
    // The instant is built from UTC midnight plus 16 hours, without the local zone. In Cairo that
    // is still the same calendar day, as the next check confirms.
    EXPECT_EQ(Samples::sampleNow(),
        TimePoint(std::chrono::sys_days(std::chrono::year(2026) / 10 / 14)) + std::chrono::hours(16));
    EXPECT_EQ(cairoDay(Samples::sampleNow()), "2026-10-14");
    EXPECT_EQ(Samples::cairo().timeZoneId, "Africa/Cairo");
}

TEST(SampleHistoryTest, SevenEntriesWithTheirWordsStatusesAndCopies)
{
    // One expected entry. hasCopy stands for the presence of a server id, hasAudio for that of an
    // audio file, and day is the calendar day in Cairo.
    struct Row {
        const char* id;
        std::int64_t words;
        HistoryStatus status;
        bool hasAudio;
        bool hasCopy;
        const char* day;
    };
    const std::vector<Row> expected {
        {"a", 12, HistoryStatus::done, true, true, "2026-10-14"},
        {"b", 14, HistoryStatus::done, true, true, "2026-10-14"},
        {"c", 14, HistoryStatus::done, true, true, "2026-10-14"},
        {"d", 50, HistoryStatus::done, true, true, "2026-10-13"},
        {"e", 14, HistoryStatus::done, true, false, "2026-10-13"},
        {"f", 0, HistoryStatus::cancelled, true, false, "2026-10-11"},
        {"g", 0, HistoryStatus::failed, true, false, "2026-10-11"},
    };
    const std::vector<HistoryEntry> entries = Samples::historyEntries();
    // A fatal check: the loop reads both lists by the same index and the lines after it use fixed
    // positions, so a different count must stop the test here.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const HistoryEntry& entry = entries[i];
        const Row& row = expected[i];
        EXPECT_EQ(entry.id, row.id);
        EXPECT_EQ(entry.words, row.words) << row.id;
        EXPECT_EQ(entry.status, row.status) << row.id;
        EXPECT_EQ(entry.audioFile.has_value(), row.hasAudio) << row.id;
        EXPECT_EQ(entry.serverId.has_value(), row.hasCopy) << row.id;
        EXPECT_EQ(cairoDay(entry.createdAt), row.day) << row.id;
        EXPECT_FALSE(entry.aiEditUndone) << row.id;
        EXPECT_LT(entry.createdAt, Samples::sampleNow());
        if (i > 0) {
            // The comparison is strict, so two entries with the same time would fail too. The
            // first entry has no newer neighbour and is left out.
            EXPECT_LT(entry.createdAt, entries[i - 1].createdAt) << "newest first at " << row.id;
        }
    }
    // Positions 2 to 5 are the entries "c" to "f". The raw text of "d" is its final text with one
    // word in front, the cancelled "f" keeps its raw text but has no final one, and in "e" no line
    // break comes before the numbered list.
    EXPECT_EQ(entries[3].raw, "اممم " + entries[3].final);
    EXPECT_NE(entries[2].raw, entries[2].final);
    EXPECT_TRUE(entries[5].final.empty());
    EXPECT_FALSE(entries[5].raw.empty());
    EXPECT_EQ(entries[4].final.find("\n1. "), entries[4].final.find('\n'));
}

TEST(SampleHistoryTest, UndoMarksOnlyTheCleanedEntry)
{
    const std::vector<HistoryEntry> entries = Samples::historyEntries(true);
    // Comparing the flag with the id test checks both directions: "c" must be marked and the
    // others must not be.
    for (const HistoryEntry& entry : entries)
        EXPECT_EQ(entry.aiEditUndone, entry.id == "c") << entry.id;
}

TEST(SampleInsightsTest, HeatmapCoversAYearFromAFixedSequence)
{
    const InsightsResponse record = Samples::insightsSample(48210);
    const std::vector<InsightsResponse::Day>& days = record.heatmap;
    // 371 days are 53 whole weeks. Counting both ends, they run from 2025-10-09 to 2026-10-14, the
    // day of the sample instant.
    ASSERT_EQ(days.size(), 371U);
    const std::vector<InsightsResponse::Day> first {
        {"2025-10-09", 99}, {"2025-10-10", 372}, {"2025-10-11", 0}, {"2025-10-12", 0}, {"2025-10-13", 89}};
    EXPECT_EQ(std::vector(days.begin(), days.begin() + 5), first);
    const std::vector<std::int64_t> lastFourteen {0, 0, 413, 171, 351, 566, 599, 595, 968, 200, 437, 193, 249, 252};
    // Day i of the fourteen sits at 371 - 14 + i, so the list starts at index 357, which is
    // 2026-10-01.
    for (std::size_t i = 0; i < lastFourteen.size(); ++i)
        EXPECT_EQ(days[days.size() - 14 + i].words, lastFourteen[i]) << days[days.size() - 14 + i].day;
    EXPECT_EQ(days[days.size() - 14].day, "2026-10-01");
    EXPECT_EQ(days.back().day, "2026-10-14");
    // The last twelve days hold at least 120 words each and the two before them hold none, which
    // agrees with the current streak of 12 checked in the next test.
    for (std::size_t i = days.size() - 12; i < days.size(); ++i)
        EXPECT_GE(days[i].words, 120) << days[i].day;
    // The 64-bit start value sets the type of the running sum. Together with the count of empty
    // days below, the total guards the middle of the year, which the lists above do not spell out.
    EXPECT_EQ(std::accumulate(days.begin(), days.end(), std::int64_t {0},
                  [](std::int64_t sum, const InsightsResponse::Day& day) { return sum + day.words; }),
        101512);
    EXPECT_EQ(std::count_if(days.begin(), days.end(), [](const auto& day) { return day.words == 0; }), 114);
}

TEST(SampleInsightsTest, DesktopWordsChangeOnlyTheTotals)
{
    InsightsResponse small = Samples::insightsSample(1240);
    const InsightsResponse large = Samples::insightsSample(48210);
    EXPECT_EQ(small.lifetimeWords, 1240);
    EXPECT_EQ(small.desktopWords, 1240);
    // Once the two totals are copied over, the records must be equal as a whole. That shows the
    // argument reaches no other field, including ones added later that take part in the
    // comparison.
    small.lifetimeWords = large.lifetimeWords;
    small.desktopWords = large.desktopWords;
    EXPECT_EQ(small, large);
    EXPECT_EQ(large.streak.current, 12);
}

TEST(SampleInsightsTest, ShareDeckSpeaksTheLanguageOfItsVoiceProfile)
{
    const ShareDeck arabic = Samples::shareDeck(Lang::ar);
    const ShareDeck english = Samples::shareDeck(Lang::en);
    // index() may find no card, so both results are checked before they are dereferenced below.
    ASSERT_TRUE(arabic.index(ShareCardTag::voiceProfile));
    ASSERT_TRUE(english.index(ShareCardTag::voiceProfile));
    const auto words = [](const ShareCard& card) { return card.value + card.label + card.shareText; };
    const std::string arabicCard = words(arabic.cards[*arabic.index(ShareCardTag::voiceProfile)]);
    EXPECT_NE(arabicCard.find("الريّس"), std::string::npos) << arabicCard;
    const std::string englishCard = words(english.cards[*english.index(ShareCardTag::voiceProfile)]);
    EXPECT_NE(englishCard.find("The boss"), std::string::npos) << englishCard;
    EXPECT_EQ(ShareDeck::month(Samples::sampleNow(), std::string(Samples::cairoZone)), "2026-10");
    for (const ShareCard& card : english.cards)
        EXPECT_NE(card.fileName.find("2026-10"), std::string::npos) << card.fileName;

    // A milestone is optional: the decks above are built without one, and passing one puts it at
    // the head of the deck.
    const ShareDeck milestone = Samples::shareDeck(Lang::en, Milestone {MilestoneKind::topUser, 202610}, 21400);
    EXPECT_TRUE(milestone.ledByMilestone());
}

TEST(SampleInsightsTest, VoiceProfileInBothLanguages)
{
    EXPECT_EQ(Samples::voiceProfile(Lang::ar).profile.catchphrase, "«تمام كده»");
    EXPECT_EQ(Samples::voiceProfile(Lang::ar).language, "ar");
    EXPECT_EQ(Samples::voiceProfile(Lang::en).profile.mostActiveTime, "Tuesdays, 10 in the morning");
    EXPECT_EQ(Samples::voiceProfile(Lang::en).milestone, 37000);
}

} // namespace zorvi::test
