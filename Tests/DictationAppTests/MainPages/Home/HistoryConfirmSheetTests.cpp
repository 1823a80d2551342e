/*
 * Checks the sheet that asks before a history row is deleted or flagged, and the figures of the
 * stats strip. The sheet tests build the sheet over the home model and send it keys directly;
 * whether it closed is read from the model's sheet(), not from the widget. The stats tests call
 * static functions and need no window.
 */
#include "MainPages/Home/HomeTestSupport.h"

#include "History/HistoryFeed.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Home/HistoryConfirmSheet.h"
#include "MainPages/Home/StatsStrip.h"

namespace zorvi::test {
namespace {

using app::HistoryConfirmSheet;

class HistoryConfirmSheetTest : public HomeFixture {
protected:
    HistoryRow rowOf(const std::string& text)
    {
        HistoryRow row;
        row.id = "r";
        row.entry = entry("r", text);
        row.text = text;
        return row;
    }

    // Sends the key straight to the sheet, so the test doesn't depend on which widget has the
    // focus.
    void press(QWidget* sheet, Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(sheet, &event);
    }
};

TEST_F(HistoryConfirmSheetTest, ThePreviewIsOneLineInTheTranscriptsOwnDirection)
{
    EXPECT_EQ(HistoryConfirmSheet::previewText("first\nsecond\r\nthird"), QStringLiteral("first second third"));
    // Text and interface language run opposite ways in both cases, so a preview that took its
    // direction from the interface would fail each of them.
    for (const auto& [text, lang, direction] : {std::tuple {"مرحبا يا كريم", Lang::en, Qt::RightToLeft},
             std::tuple {"Hello Karim", Lang::ar, Qt::LeftToRight}}) {
        auto* sheet = new HistoryConfirmSheet(
            HistorySheet {.kind = HistorySheet::Kind::deleteRow, .row = rowOf(text)}, home(), lang);
        KitHost host(sheet, app::ThemeContext {.lang = lang});
        EXPECT_EQ(sheet->preview()->layoutDirection(), direction) << text;
    }
}

TEST_F(HistoryConfirmSheetTest, DeletingTakesAClickWhileFlaggingAnswersTheKeys)
{
    home().setSheet(HistorySheet {.kind = HistorySheet::Kind::deleteRow, .row = rowOf("x")});
    auto* deleting = new HistoryConfirmSheet(*home().sheet(), home(), Lang::en);
    KitHost first(deleting, app::ThemeContext {});
    // Escape leaves the delete sheet open, which is why the same sheet can take Return next.
    // Return closes it without a toast, so a stray Return can't delete.
    press(deleting, Qt::Key_Escape);
    EXPECT_TRUE(home().sheet().has_value()) << "Escape is no shortcut of the delete sheet";
    press(deleting, Qt::Key_Return);
    EXPECT_FALSE(home().sheet().has_value());
    EXPECT_TRUE(toasts.empty()) << "Return cancelled";

    home().setSheet(HistorySheet {.kind = HistorySheet::Kind::flag, .row = rowOf("y")});
    auto* flagging = new HistoryConfirmSheet(*home().sheet(), home(), Lang::en);
    KitHost second(flagging, app::ThemeContext {});
    EXPECT_EQ(flagging->confirmButton()->style().kind, app::AppButtonStyle::Kind::primary);
    press(flagging, Qt::Key_Escape);
    EXPECT_FALSE(home().sheet().has_value());

    // Sent without a feed: the sheet closes and nothing is said.
    home().setSheet(HistorySheet {.kind = HistorySheet::Kind::flag, .row = rowOf("y")});
    // The widget is the one Escape was sent to; only the model's sheet was set again, and closing
    // clears it there.
    press(flagging, Qt::Key_Return);
    EXPECT_FALSE(home().sheet().has_value());
    EXPECT_TRUE(toasts.empty());
}

TEST(StatsStripFigures, BarsScaleToThePeakAndNeverVanish)
{
    HomeStats stats;
    EXPECT_EQ(app::StatsStrip::barHeights(stats), (std::array<double, 7> {3, 3, 3, 3, 3, 3, 3}));
    // The peak of 1000 gets the full 40, 500 gets 20 and 250 gets 10. A day of 1 would come to
    // 0.04 and is raised to the minimum of 3, the same as an empty day.
    stats.week = {1000, 1, 0, 500, 0, 0, 250};
    EXPECT_EQ(app::StatsStrip::barHeights(stats), (std::array<double, 7> {40, 3, 3, 20, 3, 3, 10}));
    stats.week = {1, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(app::StatsStrip::barHeights(stats)[0], 40) << "a peak of 1 fills the row";
}

TEST(StatsStripFigures, ALongFigureShrinksToFitButNotBelowSixTenths)
{
    // A figure 100 wide in a space of 200 keeps size 26. At 200 in 160 it shrinks by 160/200 to
    // 20.8; at 400 in 100 the ratio of 0.25 is held at 0.6, which gives 15.6.
    EXPECT_EQ(app::StatsStrip::figureSize(100, 200), 26);
    EXPECT_DOUBLE_EQ(app::StatsStrip::figureSize(200, 160), 26 * 0.8);
    EXPECT_DOUBLE_EQ(app::StatsStrip::figureSize(400, 100), 26 * 0.6);
}

} // namespace
} // namespace zorvi::test
