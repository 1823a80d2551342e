/*
 * Checks the sizes and angles behind the insights charts, mostly by calling their static functions
 * with numbers worked out by hand: widths in a row, sweeps in degrees and the cells of a heatmap.
 * One test lays real widgets out in both directions, and the gauge is also drawn off screen and
 * judged by the colour of single pixels. The edge cases are part of the contract: negative,
 * oversized and NaN fractions, too little room, empty lists and missing days.
 */
#include "Kit/KitTestSupport.h"
#include "Kit/Theme/Palette.h"
#include "MainPages/Insights/Gauge.h"
#include "MainPages/Insights/Heatmap.h"
#include "MainPages/Insights/ProgressRing.h"
#include "MainPages/Insights/RatioRow.h"

#include <QLabel>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zorvi::app {
namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

TEST(RatioRowWidths, shareWhatTheSpacingLeavesByTheRatios)
{
    struct Case {
        std::vector<double> ratios;
        double spacing;
        double available;
        std::size_t children;
        std::vector<double> widths;
    };
    // The gaps come off first and the rest is shared by ratio. In the first case 720 - 2 × 12 =
    // 696, the ratios add up to 3.05, one share is 228.1967, and 1.05 shares are 239.6066.
    const std::vector<Case> cases {
        // The first usage row in 720 pt.
        {{1.05, 1, 1}, 12, 720, 3, {239.6066, 228.1967, 228.1967}},
        // An extra child counts 1, extra ratios are ignored.
        {{2}, 0, 300, 2, {200, 100}},
        {{1, 1, 5}, 10, 210, 2, {100, 100}},
        // Narrower than the spacing: every child 0, never negative.
        {{1, 1}, 12, 8, 2, {0, 0}},
        {{1}, 12, 500, 0, {}},
    };
    for (const Case& row : cases) {
        const std::vector<double> widths = RatioRow::widths(row.ratios, row.spacing, row.available, row.children);
        // Stops the test on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(widths.size(), row.widths.size());
        for (std::size_t index = 0; index < widths.size(); ++index)
            EXPECT_NEAR(widths[index], row.widths[index], 0.001) << "child " << index << " in " << row.available;
    }
}

TEST(RatioRowLayout, isSevenHundredWideUnproposedAndGivesEveryChildTheTallestHeight)
{
    QWidget holder;
    auto* row = new RatioRow({1, 2}, 10, &holder);
    auto* low = new QWidget;
    low->setMinimumHeight(20);
    low->setFixedHeight(20);
    auto* tall = new QWidget;
    tall->setFixedHeight(60);
    row->addWidget(low);
    row->addWidget(tall);
    EXPECT_EQ(row->sizeHint().width(), RatioRow::unproposedWidth);
    // In 310 the gap of 10 leaves 300, shared 1 to 2 as 100 and 200. The row is as tall as its
    // tallest child, 60 and not 20.
    EXPECT_EQ(row->heightForWidth(310), 60);

    row->setGeometry(QRect(0, 0, 310, 60));
    EXPECT_EQ(low->geometry().x(), 0);
    EXPECT_EQ(low->geometry().width(), 100);
    EXPECT_EQ(tall->geometry().x(), 110);
    EXPECT_EQ(tall->geometry().width(), 200);

    // Right to left the first child stands at the right edge.
    holder.setLayoutDirection(Qt::RightToLeft);
    // The same rectangle as before, so only the changed direction can move the children.
    row->setGeometry(QRect(0, 0, 310, 60));
    // QRect::right() is x + width - 1, so the 100 wide child at x = 210 ends at 309.
    EXPECT_EQ(low->geometry().right(), 309);
    EXPECT_EQ(tall->geometry().x(), 0);
}

TEST(GaugeSweep, fillsTheHalfCircleByTheFractionAndNothingForNegativeOrNaN)
{
    // A fraction of 0 is still a sweep, of no degrees; a negative fraction or NaN gives no sweep
    // at all. In between it is 180 times the fraction, so 0.97 gives 174.6, and anything above 1
    // stays at 180.
    EXPECT_EQ(Gauge::sweep(0), 0.0);
    EXPECT_DOUBLE_EQ(*Gauge::sweep(0.97), 174.6);
    EXPECT_EQ(Gauge::sweep(1), 180.0);
    EXPECT_EQ(Gauge::sweep(7.5), 180.0);
    EXPECT_EQ(Gauge::sweep(-0.2), std::nullopt);
    EXPECT_EQ(Gauge::sweep(notANumber), std::nullopt);
}

TEST(ProgressRingSweep, clampsToTheFullCircleAndCountsNaNAsEmpty)
{
    // The ring has no "no value" result: negative and NaN both come out as 0. Otherwise it is 360
    // times the fraction, so 0.625 gives 225.
    EXPECT_EQ(ProgressRing::sweep(1.5), 360.0);
    EXPECT_EQ(ProgressRing::sweep(0.625), 225.0);
    EXPECT_EQ(ProgressRing::sweep(-1), 0.0);
    EXPECT_EQ(ProgressRing::sweep(notANumber), 0.0);
}

// The colour at a point of the gauge drawn in the light appearance.
QColor gaugePixel(Gauge* gauge, QPoint point)
{
    // The host lasts only for this call, so a gauge passed in must not be used again; the drawing
    // test makes a new one for each pixel.
    test::KitHost host(gauge, ThemeContext {}, QSize(Gauge::side, Gauge::shown));
    return host.imageOf(*gauge).pixelColor(point);
}

TEST(GaugeDrawing, theAccentArcCoversOnlyTheFilledShare)
{
    const Palette& palette = Palette::light();
    // On the stroke, a quarter of the way from the left end and from the right end.
    const QPoint leftQuarter(27, 27);
    // The two points mirror each other about x = 75. A half fill sweeps 90 degrees from the left,
    // past the first point at about 45 and short of this one at about 135.
    const QPoint rightQuarter(123, 27);
    const auto half = new Gauge(Gauge::Values {.fraction = 0.5, .unit = "WPM"});
    EXPECT_TRUE(test::sameColour(gaugePixel(half, leftQuarter), palette.accent, 40));
    const auto halfAgain = new Gauge(Gauge::Values {.fraction = 0.5, .unit = "WPM"});
    EXPECT_TRUE(test::sameColour(gaugePixel(halfAgain, rightQuarter), palette.divider, 20));
    const auto negative = new Gauge(Gauge::Values {.fraction = -0.2, .unit = "WPM"});
    EXPECT_TRUE(test::sameColour(gaugePixel(negative, leftQuarter), palette.divider, 20));
    const auto huge = new Gauge(Gauge::Values {.fraction = 1e9, .unit = "WPM"});
    EXPECT_TRUE(test::sameColour(gaugePixel(huge, rightQuarter), palette.accent, 40));
}

TEST(GaugeDrawing, withoutAValueItShowsADash)
{
    const Gauge gauge(Gauge::Values {.fraction = 0, .value = std::nullopt, .unit = "WPM"});
    // 0x2013 is the en dash. The fraction is 0 in both gauges, so the text depends on the value
    // alone.
    EXPECT_EQ(gauge.shownValue(), QString(QChar(0x2013)));
    const Gauge number(Gauge::Values {.fraction = 0, .value = QStringLiteral("142"), .unit = "WPM"});
    EXPECT_EQ(number.shownValue(), QStringLiteral("142"));
}

Heatmap::Week fullWeek(HeatBand band)
{
    Heatmap::Week week;
    week.fill(band);
    return week;
}

TEST(HeatmapGeometry, twentyWeeksInThreeHundredFiftyFiveHaveThirteenPointCellsAndFivePointGaps)
{
    const std::vector<Heatmap::Week> weeks(20, fullWeek(HeatBand::low));
    const std::vector<Heatmap::Cell> cells = Heatmap::cells(weeks, 355, false, 5);
    // Seven cells for each of the 20 weeks, week by week, so day d of week w is at 7w + d. The
    // width adds up as 20 × 13 + 19 × 5 = 355.
    ASSERT_EQ(cells.size(), 140U);
    EXPECT_NEAR(cells[0].rect.width(), 13, 1e-9);
    EXPECT_NEAR(cells[0].radius, 2.99, 1e-9);
    // Week 1, day 0; week 0, day 1.
    EXPECT_NEAR(cells[7].rect.x(), 18, 1e-9);
    EXPECT_NEAR(cells[1].rect.y(), 18, 1e-9);
    EXPECT_NEAR(cells.back().rect.right(), 355, 1e-9);
    // Seven cells and six gaps: 7 × 13 + 6 × 5 = 121. A year gives the same cells, as 53 × 13 + 52
    // × 5 = 949.
    EXPECT_NEAR(Heatmap::heightFor(355, 20), 121, 1e-9);
    // A year of weeks is about 7.84 times as wide as tall.
    EXPECT_NEAR(949.0 / Heatmap::heightFor(949, 53), 949.0 / 121.0, 1e-9);
}

TEST(HeatmapGeometry, anEmptyListDrawsNothingButKeepsTheBoxOfOneWeek)
{
    EXPECT_TRUE(Heatmap::cells({}, 130, false, 5).empty());
    // No weeks are measured as one, so a width of 13 still gives 121 and not a division by zero or
    // a flat box.
    EXPECT_NEAR(Heatmap::heightFor(13, 0), 121, 1e-9);
}

TEST(HeatmapGeometry, missingDaysLeaveHolesAndBandsBeyondTheShadesTakeTheLast)
{
    Heatmap::Week week {};
    week[0] = HeatBand::top;
    // A zero band is not a missing day: it gets a cell with the first shade, while a day without a
    // band gets none.
    week[2] = HeatBand::zero;
    // Days 1, 3 and later have no band: holes, and the lower cells empty.
    const std::vector<Heatmap::Cell> cells = Heatmap::cells({week}, 13, false, 3);
    ASSERT_EQ(cells.size(), 2U);
    // With five shades the top band takes index 4; here there are three, so it is held at the
    // last, 2.
    EXPECT_EQ(cells[0].shade, 2U);
    EXPECT_NEAR(cells[1].rect.y(), 2 * 18, 1e-9);
    EXPECT_EQ(cells[1].shade, 0U);
}

TEST(HeatmapGeometry, mirroredPutsTheFirstWeekAtTheRightEdge)
{
    const std::vector<Heatmap::Week> weeks {fullWeek(HeatBand::low), fullWeek(HeatBand::top)};
    // Two weeks need 2 × 13 + 5 = 31. Mirrored, week 0 starts at x = 18 and ends at 31, and week 1
    // starts at 0; the order of the cells in the list stays the same.
    const std::vector<Heatmap::Cell> cells = Heatmap::cells(weeks, 31, true, 5);
    ASSERT_EQ(cells.size(), 14U);
    EXPECT_NEAR(cells.front().rect.right(), 31, 1e-9);
    EXPECT_NEAR(cells.back().rect.left(), 0, 1e-9);
    EXPECT_EQ(cells.back().shade, 4U);
}

} // namespace
} // namespace zorvi::app
