/*
 * Checks how InsightsUsage::make turns an InsightsModel, an optional hovered kind and a language
 * into the values a usage view displays. Each test starts from the same small record, sets the
 * fields it is about, and compares the resulting texts, fractions and flags; no widget is
 * involved. An empty optional in the result means that the text is left out, which is different
 * from a zero. Bar widths are tested separately through barWidth, as they depend only on a
 * fraction and a track length.
 */
#include "Models/InsightsUsage.h"

#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// The shared base sets only the totals. Tests that expect a missing speed, month chip or fix rely
// on the model's defaults for the rest.
InsightsModel record()
{
    InsightsModel model;
    model.total = 12345;
    model.desktop = 9000;
    return model;
}

TEST(InsightsUsageSpeed, theGaugeTakesTheUnroundedPlaceAndTheLineRoundsIt)
{
    struct Case {
        std::optional<std::int64_t> wpm;
        std::optional<double> top;
        double fraction;
        std::optional<std::string> value;
        std::optional<std::string> line;
    };
    // The fraction is 1 - top / 100, taken before rounding: 0.94 gives 0.9906 and 0.96 gives
    // 0.9904. The line rounds to one decimal and drops a trailing zero, so the same places read
    // 0.9% and 1%.
    const std::vector<Case> cases {
        {142, 3.0, 0.97, "142", "Top 3% compared with typing"},
        {150, 0.94, 0.9906, "150", "Top 0.9% compared with typing"},
        {150, 0.96, 0.9904, "150", "Top 1% compared with typing"},
        // A speed without a place: the number over an empty arc, no line.
        {88, std::nullopt, 0.0, "88", std::nullopt},
        {std::nullopt, std::nullopt, 0.0, std::nullopt, "Your speed shows after a few dictations."},
    };
    for (const Case& row : cases) {
        InsightsModel model = record();
        model.wpm = row.wpm;
        model.topPercent = row.top;
        const InsightsUsage::Speed speed = InsightsUsage::make(model, std::nullopt, Lang::en).speed;
        EXPECT_NEAR(speed.fraction, row.fraction, 1e-9);
        EXPECT_EQ(speed.value, row.value);
        EXPECT_EQ(speed.line, row.line);
        EXPECT_FALSE(speed.placeholder);
    }
}

TEST(InsightsUsagePlaceholder, figuresStandAsGreyBarsAndNoRowIsHovered)
{
    // The model carries real figures and a hovered kind on purpose: the placeholder flag has to
    // win over them. Only the gauge's fraction still comes from the data, 1 - 10 / 100 = 0.9.
    InsightsModel model = record();
    model.placeholder = true;
    model.wpm = 120;
    model.topPercent = 10;
    model.kinds = {KindRow {.kind = InsightsKind::work, .weighted = 4, .level = UseLevel::power, .fraction = 1}};
    const InsightsUsage usage = InsightsUsage::make(model, InsightsKind::work, Lang::en);
    EXPECT_TRUE(usage.speed.placeholder);
    EXPECT_EQ(usage.speed.value, std::nullopt) << "the gauge shows its grey bar";
    EXPECT_EQ(usage.speed.line, std::nullopt);
    EXPECT_NEAR(usage.speed.fraction, 0.9, 1e-9) << "the gauge stays visible";
    EXPECT_TRUE(usage.total.placeholder);
    EXPECT_TRUE(usage.fixes.placeholder);
    EXPECT_TRUE(usage.streak.placeholder);
    ASSERT_EQ(usage.kinds.size(), 1U);
    EXPECT_FALSE(usage.kinds[0].hovered);
}

TEST(InsightsUsageTotal, theMonthChipShowsFromOneWordAndTheDesktopShareIsIsolated)
{
    InsightsModel model = record();
    // The base record leaves thisMonth unset, and that must give no chip at all rather than "+0
    // this month".
    EXPECT_EQ(InsightsUsage::make(model, std::nullopt, Lang::en).total.monthChip, std::nullopt);
    model.thisMonth = 1;
    const InsightsUsage::Total total = InsightsUsage::make(model, std::nullopt, Lang::en).total;
    EXPECT_EQ(total.monthChip, "+1 this month");
    EXPECT_EQ(total.words, "12,345");
    // U+2068 and U+2069 are the Unicode first strong isolate and its closing mark. They keep the
    // number's direction from being mixed with that of the text around it.
    EXPECT_EQ(total.desktopTooltip, "Desktop: \u20689,000\u2069");
    model.thisMonth = 1234;
    const std::optional<std::string> arabic = InsightsUsage::make(model, std::nullopt, Lang::ar).total.monthChip;
    ASSERT_TRUE(arabic);
    // The number and the wording are searched for separately, so the test does not fix their order
    // or any direction marks between them. Digits stay Western in Arabic too.
    EXPECT_NE(arabic->find("+1,234"), std::string::npos);
    EXPECT_NE(arabic->find("هذا الشهر"), std::string::npos);
}

TEST(InsightsUsageFixes, rowsKeepTheRecordsOrderWithTheirLabels)
{
    InsightsModel model = record();
    EXPECT_TRUE(InsightsUsage::make(model, std::nullopt, Lang::en).fixes.rows.empty());
    model.fixes = {FixRow {FixKind::dictionaryFixes, 1200}, FixRow {FixKind::wordsCorrected, 7}};
    const std::vector<InsightsUsage::Fix> rows = InsightsUsage::make(model, std::nullopt, Lang::en).fixes.rows;
    // The count is already formatted text, while the label is still a K constant. The order is
    // that of model.fixes, not sorted by count or kind.
    EXPECT_EQ(rows, (std::vector<InsightsUsage::Fix> {{"1,200", K::fixDictionary}, {"7", K::fixWordsCorrected}}));
}

TEST(InsightsUsageKinds, onlyTheHoveredKindIsHighlightedWithItsLevel)
{
    InsightsModel model = record();
    model.kinds = {
        KindRow {.kind = InsightsKind::personal, .weighted = 9, .level = UseLevel::power, .fraction = 1},
        KindRow {.kind = InsightsKind::ai, .weighted = 0, .level = UseLevel::light, .fraction = 0},
    };
    // The hovered kind is matched by its value, not by its position: ai is second in the list and
    // has no share, yet it is still listed and highlighted.
    const std::vector<InsightsUsage::Kind> kinds = InsightsUsage::make(model, InsightsKind::ai, Lang::en).kinds;
    ASSERT_EQ(kinds.size(), 2U);
    EXPECT_EQ(kinds[0].title, K::kindPersonal);
    EXPECT_FALSE(kinds[0].hovered);
    EXPECT_EQ(kinds[1].title, K::kindAi);
    EXPECT_TRUE(kinds[1].hovered);
    EXPECT_EQ(kinds[1].level, K::levelLight);
}

TEST(InsightsUsageKinds, aPositiveShareShowsAtLeastTenPointsAndZeroOnlyTheTrack)
{
    EXPECT_EQ(InsightsUsage::barWidth(0, 200), 0);
    EXPECT_EQ(InsightsUsage::barWidth(-0.5, 200), 0);
    // 0.0001 of 200 is 0.02, which is raised to the minimum of 10. The minimum must not apply to
    // zero or negative fractions, or an unused kind would look used.
    EXPECT_EQ(InsightsUsage::barWidth(0.0001, 200), 10);
    EXPECT_EQ(InsightsUsage::barWidth(0.5, 200), 100);
    EXPECT_EQ(InsightsUsage::barWidth(3, 200), 200) << "never beyond the track";
}

TEST(InsightsUsageStreak, theHeaderSaysTheStreakTheLongestOrThatThereIsNone)
{
    struct Case {
        std::int64_t streak;
        std::int64_t longest;
        std::optional<std::string> headline;
        std::optional<std::string> note;
    };
    // A streak of 1 gets no headline. A longest streak of 0 gets no note beside a running streak,
    // but with neither the note says that there is none.
    const std::vector<Case> cases {
        {1, 0, std::nullopt, "No streak yet."},
        {1, 4, std::nullopt, "Longest: 4 days"},
        {3, 0, "3-day streak", std::nullopt},
        {5, 12, "5-day streak", "Longest: 12 days"},
    };
    for (const Case& row : cases) {
        InsightsModel model = record();
        model.streak = row.streak;
        model.longest = row.longest;
        const InsightsUsage::Streak streak = InsightsUsage::make(model, std::nullopt, Lang::en).streak;
        EXPECT_EQ(streak.headline, row.headline) << row.streak << "/" << row.longest;
        EXPECT_EQ(streak.note, row.note) << row.streak << "/" << row.longest;
    }
}

TEST(InsightsUsageArabic, theHeatMapIsMirroredAndTheStreakTakesItsArabicForm)
{
    InsightsModel model = record();
    model.streak = 3;
    const InsightsUsage usage = InsightsUsage::make(model, std::nullopt, Lang::ar);
    EXPECT_TRUE(usage.mirrored);
    ASSERT_TRUE(usage.streak.headline);
    // Only the phrase is looked for, so the count and its plural form around it stay open.
    EXPECT_NE(usage.streak.headline->find("على التوالي"), std::string::npos);
    EXPECT_FALSE(InsightsUsage::make(model, std::nullopt, Lang::en).mirrored);
}

} // namespace
} // namespace zorvi::app
