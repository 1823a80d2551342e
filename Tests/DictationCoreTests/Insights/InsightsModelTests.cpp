/*
 * Checks how one model of the insights page is made from the server's record, the local history, a
 * typing baseline, a cached voice profile, the moment and the time zone. The speed comes from
 * local history, the totals, fixes, kinds and heat map from the record, and the streak from the
 * heat map days weighed against the service's own figures. The helpers fix every input a test does
 * not vary, with the moment held at one Wednesday morning so that cells of the map can be named by
 * week and day.
 */
#include "History/HistoryEntry.h"
#include "Insights/CivilDay.h"
#include "Insights/InsightsModel.h"
#include "Support/IsoDate.h"
#include "TestSupport/HistoryEntries.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// Wednesday 14 May 2025.
const TimePoint wednesday = *IsoDate::parse("2025-05-14T10:00:00Z");

// Both times are in milliseconds and are given separately because the speed may use either. A
// larger minutesAgo makes the entry older; entries left at 0 share one time and are told apart by
// id.
HistoryEntry spoken(std::string id, std::int64_t words, std::int64_t durationMs, std::optional<std::int64_t> speechMs,
    int minutesAgo = 0)
{
    HistoryEntry entry = fixtures::historyEntry(std::move(id), wednesday - std::chrono::minutes(minutesAgo));
    entry.words = words;
    entry.durationMs = durationMs;
    entry.speechMs = speechMs;
    return entry;
}

// The voice profile is left out and storage is on, so these inputs cannot affect tests of the
// other parts.
InsightsModel modelOf(const std::optional<InsightsResponse>& record, const std::vector<HistoryEntry>& local = {},
    const std::optional<TypingSpeeds>& typing = {}, const std::string& zone = "UTC")
{
    return InsightsModel::make(record, local, wednesday, zone, typing, std::nullopt, LocalStorageMode::store, "en");
}

// Days keep the given order, repeats and malformed text, because the model has to cope with all of
// them. The list is taken by value so that its strings can be moved.
InsightsResponse withDays(std::vector<std::pair<std::string, std::int64_t>> days)
{
    InsightsResponse record;
    for (auto& [day, words] : days)
        record.heatmap.push_back({std::move(day), words});
    return record;
}

TEST(InsightsModel, SpeedOfTheNewestDeliveredDictations)
{
    EXPECT_EQ(modelOf(std::nullopt).wpm, std::nullopt);
    // 10 words in 30 seconds of speech are 20 a minute; the 6 second recording would have given
    // 100.
    EXPECT_EQ(modelOf(std::nullopt, {spoken("a", 10, 6000, 30000)}).wpm, 20) << "speech time first";
    // A speech time of zero is treated as missing, so 10 words over 6 seconds give 100.
    EXPECT_EQ(modelOf(std::nullopt, {spoken("a", 10, 6000, 0)}).wpm, 100) << "else the recording's length";
    EXPECT_EQ(modelOf(std::nullopt, {spoken("a", 10, 0, 0)}).wpm, std::nullopt);
    EXPECT_EQ(modelOf(std::nullopt, {spoken("a", 1, 120000, std::nullopt)}).wpm, 1) << "0.5 rounds up";
    // 1 word in 130 seconds is about 0.46 a minute; it rounds to zero, which is shown as no speed.
    EXPECT_EQ(modelOf(std::nullopt, {spoken("a", 1, 130000, std::nullopt)}).wpm, std::nullopt);

    // Counted, this entry would read 6,000 words a minute. Neither a failed entry nor one without
    // words gives a speed.
    HistoryEntry failed = spoken("f", 100, 1000, std::nullopt);
    failed.status = HistoryStatus::failed;
    EXPECT_EQ(modelOf(std::nullopt, {failed, spoken("z", 0, 1000, std::nullopt)}).wpm, std::nullopt);

    // Sixty entries: the ten oldest are fast but fall outside the sample, even
    // though some of the fifty newest have no usable time.
    std::vector<HistoryEntry> sixty;
    // Every fifth of the fifty newest has neither time, which leaves forty at 10 words a minute.
    // The sample is cut to fifty before unusable entries are dropped; filling the gaps from older
    // entries would let in the ten at 1,000 and raise the result.
    for (int index = 0; index < 60; ++index)
        sixty.push_back(index < 50 ? spoken("n" + std::to_string(index), 10, index % 5 == 0 ? 0 : 60000, 0, index)
                                   : spoken("o" + std::to_string(index), 1000, 60000, 0, index));
    EXPECT_EQ(modelOf(std::nullopt, sixty).wpm, 10);

    // Equal times: the larger identifier is the newer.
    std::vector<HistoryEntry> tied;
    // The ids run from t10 to t59, so t00 sorts as the oldest and falls outside the fifty.
    for (int index = 0; index < 50; ++index)
        tied.push_back(spoken("t" + std::to_string(10 + index), 10, 60000, 0));
    tied.push_back(spoken("t00", 1000, 60000, 0));
    EXPECT_EQ(modelOf(std::nullopt, tied).wpm, 10);
    // As t99 it becomes the newest and pushes out t10, so its 1,000 words now count.
    tied.back().id = "t99";
    EXPECT_GT(*modelOf(std::nullopt, tied).wpm, 10);
}

TEST(InsightsModel, TheComparisonUsesTheFirstUsableBaseline)
{
    // 64 words in one minute. Against a mean of 40 and a spread of 12 that is 2 deviations above,
    // about 2.275%; against 50 and 10 it is 1.4 deviations, about 8.08%.
    const std::vector<HistoryEntry> fast {spoken("a", 64, 60000, std::nullopt)};
    InsightsResponse record;
    record.typingSpeeds = TypingSpeeds {"service", 50, 10};
    EXPECT_NEAR(*modelOf(record, fast, TypingSpeeds {"app", 40, 12}).topPercent, 2.275, 0.001) << "the app's wins";
    EXPECT_NEAR(*modelOf(record, fast).topPercent, 8.08, 0.01);
    EXPECT_EQ(modelOf(std::nullopt, fast).topPercent, std::nullopt);
    EXPECT_EQ(modelOf(std::nullopt, fast).wpm, 64);
    EXPECT_EQ(modelOf(record).topPercent, std::nullopt) << "no speed, no comparison";

    // A service baseline whose spread is negative or zero ranks nobody: as
    // written, it read "Top 97.7%" for a fast typist, or 0.1 and 99.
    for (const double spread : {-12.0, 0.0}) {
        record.typingSpeeds = TypingSpeeds {"service", 40, spread};
        EXPECT_EQ(modelOf(record, fast).topPercent, std::nullopt) << spread;
        // The speed needs no baseline, so it stays when the comparison is dropped.
        EXPECT_EQ(modelOf(record, fast).wpm, 64) << spread;
    }
}

TEST(InsightsModel, TotalsFixesAndKindsOfTheRecord)
{
    InsightsResponse record;
    record.lifetimeWords = 50000;
    record.desktopWords = 30000;
    record.monthWords = 1200;
    // An unknown id and a zero count are dropped. The two rows with the same id are neither merged
    // nor reordered.
    record.fixes = {{"dictionaryFixes", 3}, {"unknown", 9}, {"wordsCorrected", 0}, {"dictionaryFixes", 1}};
    // The first figure comes down to a step it has reached, 100 to 50 and 5000 to 1000, while 20
    // stays as it is. The last column is the second figure divided by the largest one, here 10000,
    // so email gets 5000 / 10000 = 0.5. The repeated email and the unknown robots are ignored; had
    // either counted, the divisor would be 99999 or 500000. The rows come in a fixed order,
    // whatever the record's order.
    record.kinds = {{"email", 100, 5000}, {"personal", 20, 10000}, {"documents", 5000, 1}, {"work", 10000, 2},
        {"email", 1, 99999}, {"robots", 1, 500000}};
    const InsightsModel model = modelOf(record);
    EXPECT_FALSE(model.placeholder);
    EXPECT_EQ(model.total, 50000);
    EXPECT_EQ(model.desktop, 30000);
    EXPECT_EQ(model.thisMonth, 1200);
    EXPECT_EQ(model.fixes, (std::vector<FixRow> {{FixKind::dictionaryFixes, 3}, {FixKind::dictionaryFixes, 1}}));
    EXPECT_EQ(model.kinds,
        (std::vector<KindRow> {
            {InsightsKind::personal, 20, UseLevel::light, 1.0},
            {InsightsKind::work, 10000, UseLevel::power, 0.0002},
            {InsightsKind::email, 50, UseLevel::light, 0.5},
            {InsightsKind::ai, 0, UseLevel::light, 0},
            {InsightsKind::documents, 1000, UseLevel::moderate, 0.0001},
            {InsightsKind::other, 0, UseLevel::light, 0},
        }));
}

TEST(InsightsModel, WithoutARecordEverythingIsZeroAndTheMapIsEmpty)
{
    const InsightsModel model = modelOf(std::nullopt);
    EXPECT_TRUE(model.placeholder);
    EXPECT_EQ(model.total, 0);
    EXPECT_EQ(model.streak, 0);
    EXPECT_EQ(model.longest, 0);
    EXPECT_TRUE(model.fixes.empty());
    ASSERT_EQ(model.kinds.size(), 6U);
    // The rows are present even with nothing to show, so the page keeps its six kinds.
    for (const KindRow& row : model.kinds)
        EXPECT_EQ(row, (KindRow {row.kind, 0, UseLevel::light, 0}));
    // A fatal check, because the loops below index the map without testing its size.
    ASSERT_EQ(model.heatmap.size(), 53U);
    // A Wednesday: this week's Sunday to Wednesday are shown, the rest are still to come.
    for (std::size_t week = 0; week < 53; ++week) {
        for (std::size_t day = 0; day < 7; ++day) {
            if (week == 52 && day > 3)
                EXPECT_EQ(model.heatmap[week][day], std::nullopt);
            else
                EXPECT_EQ(model.heatmap[week][day], HeatBand::zero) << week << " " << day;
        }
    }
}

TEST(InsightsModel, HeatMapBandsFallOnTheirDaysInTheUsersZone)
{
    // 250, 500 and 750 are the first counts of their bands, and 249 still falls in the lowest one
    // above zero. 2024-05-11 is the day before the first cell and 2025-05-15 is tomorrow, so their
    // large counts must not show up in any cell.
    const InsightsModel model = modelOf(withDays({{"2025-05-14", 750}, {"2025-05-13", 500}, {"2025-05-12", 249},
        {"2025-05-11", 250}, {"2025-05-11", 10}, {"2024-05-12", 1}, {"2024-05-11", 9999}, {"2025-05-15", 9999}}));
    EXPECT_EQ(model.heatmap[52][3], HeatBand::top);
    EXPECT_EQ(model.heatmap[52][2], HeatBand::high);
    EXPECT_EQ(model.heatmap[52][1], HeatBand::low);
    EXPECT_EQ(model.heatmap[52][0], HeatBand::mid) << "a repeated day keeps its larger count";
    EXPECT_EQ(model.heatmap[0][0], HeatBand::low) << "the first cell is the Sunday 52 weeks before this week's";
    EXPECT_EQ(model.heatmap[52][4], std::nullopt);

    // At 10:00 UTC it is still Tuesday in Pago Pago and already Thursday on Kiritimati.
    const InsightsResponse record = withDays({{"2025-05-14", 750}});
    // In Pago Pago, 11 hours behind UTC, it is 23:00 on Tuesday: Wednesday is still to come and
    // its words are not shown.
    EXPECT_EQ(modelOf(record, {}, {}, "Pacific/Pago_Pago").heatmap[52][3], std::nullopt);
    EXPECT_EQ(modelOf(record, {}, {}, "Pacific/Pago_Pago").heatmap[52][2], HeatBand::zero);
    EXPECT_EQ(modelOf(record, {}, {}, "Pacific/Kiritimati").heatmap[52][3], HeatBand::top);
    // Kiritimati is 14 hours ahead, so Thursday has just begun and has a cell with no words yet.
    EXPECT_EQ(modelOf(record, {}, {}, "Pacific/Kiritimati").heatmap[52][4], HeatBand::zero);
}

TEST(InsightsModel, StreaksRunBackFromTodayOrYesterdayAndBreakAtAMissedDay)
{
    // The streak and the longest streak.
    using Run = std::pair<std::int64_t, std::int64_t>;
    // The last two arguments are the service's own streak figures, which the model weighs against
    // the days.
    const auto streakOf = [](std::vector<std::pair<std::string, std::int64_t>> days, std::int64_t current = 0,
                              std::int64_t longest = 0) {
        InsightsResponse record = withDays(std::move(days));
        record.streak = {current, longest};
        const InsightsModel model = modelOf(record);
        return Run(model.streak, model.longest);
    };
    // Without days the service's current streak of 9 is dropped, but its longest of 3 is kept.
    EXPECT_EQ(streakOf({}, 9, 3), Run(0, 3));
    EXPECT_EQ(streakOf({{"2025-05-13", 5}, {"2025-05-12", 5}, {"2025-05-11", 5}, {"2025-05-10", 5}, {"2025-05-09", 5}}),
        Run(5, 5))
        << "today without words yet keeps yesterday's run";
    // The map shows the gap on the 13th, so the run is 1 although the service says 3.
    EXPECT_EQ(streakOf({{"2025-05-14", 5}, {"2025-05-12", 5}, {"2025-05-11", 5}}, 3, 3), Run(1, 3))
        << "a missed day ends the run";
    EXPECT_EQ(streakOf({{"2025-05-12", 5}, {"2025-05-11", 5}}, 9, 9), Run(0, 9))
        << "neither today nor yesterday: no streak, whatever the service says";
    // Today listed with zero words counts like today not listed: the run starts from yesterday.
    EXPECT_EQ(streakOf({{"2025-05-14", 0}, {"2025-05-13", 5}}), Run(1, 1));

    // A run that fills the whole map may be longer than the map shows.
    std::vector<std::pair<std::string, std::int64_t>> year;
    for (int back = 0; back < 400; ++back)
        year.emplace_back(*CivilDay::add("2025-05-14", -back), 10);
    // All the visible days have words, so the map cannot show where the run began and the
    // service's larger 500 is taken.
    EXPECT_EQ(streakOf(year, 500, 500).first, 500);
    // The map has 52 full weeks and 4 days of this one, 368 in all. A service figure of 2 is below
    // what the map proves, so the map's count wins.
    EXPECT_EQ(streakOf(year, 2, 2).first, 52 * 7 + 4) << "the days the map shows";
}

// A day string that does not parse once counted as 1 January 1970. It is now left
// out: nothing is invented, the rest of the record stands.
TEST(InsightsModel, HeatMapDaysThatNameNoDayAreLeftOut)
{
    // 1970-01-01 is a real day that lies outside the map, so it has no effect and is not reported
    // as malformed. 2025-5-14 is refused for its one-digit month; read as today, its 900 would
    // have put the cell in the top band.
    const InsightsResponse record = withDays({{"garbage", 900}, {"", 900}, {"2025-13-45", 900}, {"2025-5-14", 900},
        {"1970-01-01", 900}, {"2025-05-14", 300}});
    const InsightsModel model = modelOf(record);
    EXPECT_EQ(model.heatmap[52][3], HeatBand::mid);
    EXPECT_EQ(model.streak, 1);
    // The malformed strings come back as written and in the record's order, the empty one
    // included.
    EXPECT_EQ(
        InsightsModel::malformedDays(record), (std::vector<std::string> {"garbage", "", "2025-13-45", "2025-5-14"}));
}

TEST(InsightsModel, TheVoiceCardCountsDesktopWords)
{
    const VoiceProfile profile {"The Explainer", "so basically", "gonna", "mornings"};
    InsightsResponse record;
    record.lifetimeWords = 50000;
    record.desktopWords = 36000;
    const CachedVoiceProfile cached {profile, 12000, "en"};
    const auto voiceOf = [&](const std::optional<InsightsResponse>& server, std::optional<LocalStorageMode> mode) {
        return InsightsModel::make(server, {}, wednesday, "UTC", std::nullopt, cached, mode, "en");
    };
    EXPECT_EQ(voiceOf(record, LocalStorageMode::store).voice, VoiceState(VoiceReady {profile}));
    // 1000 more words after 36000 on the desktop make 37000; the 50000 lifetime words are already
    // past that, so they cannot be the figure used.
    EXPECT_EQ(voiceOf(record, LocalStorageMode::store).nextVoiceUpdateIn, 1000);
    EXPECT_EQ(voiceOf(std::nullopt, LocalStorageMode::store).voice, VoiceState(VoiceReady {profile}))
        << "without a record the cached profile's milestone stands in";
    // With storage set to never, even a cached profile is hidden and no next update is announced.
    EXPECT_EQ(voiceOf(record, LocalStorageMode::never).voice, VoiceState(VoiceHidden {}));
    EXPECT_EQ(voiceOf(record, LocalStorageMode::never).nextVoiceUpdateIn, std::nullopt);
    // One desktop word short of 2000. The record's count outranks the cached milestone of 12000,
    // so the profile is locked again.
    record.desktopWords = 1999;
    EXPECT_EQ(voiceOf(record, LocalStorageMode::store).voice, VoiceState(VoiceLocked {1999, 2000}));
}

} // namespace
} // namespace zorvi
