/*
 * Checks how a widget finds its appearance and language: ThemeContext::of looks from the widget to
 * the nearest Themed above it and falls back to light English when there is none. Further checks
 * follow that context into layout direction, date formatting and painted pixels. Nothing here
 * relies on a process-wide theme, which is why two differently themed trees can stand side by
 * side.
 */
#include "Kit/KitTestSupport.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QHBoxLayout>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(ThemedTests, AViewOutsideAnyTreeReadsLightAndEnglish)
{
    QWidget loose;
    QWidget child(&loose);
    const ThemeContext context = ThemeContext::of(&child);
    EXPECT_EQ(context.lang, Lang::en);
    EXPECT_EQ(context.appearance, Appearance::light);
    EXPECT_EQ(&context.palette(), &Palette::light());
    // A null widget is a valid argument and gives the default context, the same light English one
    // as above.
    EXPECT_EQ(ThemeContext::of(nullptr), ThemeContext {});
}

TEST(ThemedTests, TheNearestTreeDecidesSoTwoTreesDrawApartInOneProcess)
{
    Themed outer({.appearance = Appearance::dark, .lang = Lang::ar});
    auto* inner = new Themed({.appearance = Appearance::light, .lang = Lang::en});
    auto* innerView = new QWidget;
    inner->setContent(innerView);
    auto* middle = new QWidget;
    auto* outerView = new QWidget(middle);
    auto* column = new QVBoxLayout(middle);
    // Adding inner to the layout makes it a child of middle, so innerView has two Themed ancestors
    // once middle becomes the content of outer. The nearer one has to win.
    column->addWidget(inner);
    outer.setContent(middle);

    EXPECT_EQ(ThemeContext::of(outerView), (ThemeContext {Appearance::dark, Lang::ar}));
    EXPECT_EQ(ThemeContext::of(innerView), (ThemeContext {Appearance::light, Lang::en}));
    EXPECT_EQ(outerView->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(innerView->layoutDirection(), Qt::LeftToRight);

    // Changing the language must leave the appearance alone: the direction flips to left to right
    // while the context stays dark.
    outer.setLang(Lang::en);
    EXPECT_EQ(outerView->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(ThemeContext::of(outerView).appearance, Appearance::dark);
}

TEST(ThemedTests, ArabicLaysARowOutRightToLeft)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        auto* first = new QWidget;
        auto* second = new QWidget;
        first->setFixedSize(20, 20);
        second->setFixedSize(20, 20);
        layout->addWidget(first);
        layout->addWidget(second);
        // The stretch takes up the spare width of the 200-pixel host, so the two 20-pixel widgets
        // stay packed at the leading edge.
        layout->addStretch(1);
        test::KitHost host(row, {.appearance = Appearance::light, .lang = lang}, QSize(200, 40));
        if (lang == Lang::ar) {
            // x() is measured from the left edge of the parent in both directions, so the first
            // widget of a right-to-left row has the larger x.
            EXPECT_GT(first->x(), second->x());
        } else {
            EXPECT_LT(first->x(), second->x());
        }
    }
}

TEST(ThemedTests, DatesUseArabicMonthNamesWithLatinDigits)
{
    const QDateTime moment(QDate(2026, 10, 14), QTime(16, 0), QTimeZone::utc());
    const ThemeContext arabic {.appearance = Appearance::light, .lang = Lang::ar};
    const ThemeContext english {.appearance = Appearance::light, .lang = Lang::en};
    EXPECT_EQ(arabic.formatDate(moment, "d MMMM y", "Africa/Cairo"), QString::fromUtf8("14 أكتوبر 2026"));
    EXPECT_EQ(english.formatDate(moment, "d MMMM y", "Africa/Cairo"), QStringLiteral("14 October 2026"));
    // Cairo is ahead of UTC: 23:30 UTC is already the next day there.
    const QDateTime late(QDate(2026, 10, 14), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(english.formatDate(late, "d MMM", "Africa/Cairo"), QStringLiteral("15 Oct"));
    // The numbers=latn keyword keeps the digits 0-9 while month names still come from Arabic, as
    // in the date expected above.
    EXPECT_EQ(arabic.localeName(), "ar@numbers=latn");
    EXPECT_EQ(english.localeName(), "en_GB");
}

TEST(ThemedTests, ChangingTheAppearanceRepaintsTheTreeWithTheOtherPalette)
{
    auto* label
        = new TextLabel(QStringLiteral("Hello"), TextFace::style(TextStyle::body), ColourRole::of(&Palette::text));
    test::KitHost host(label, {.appearance = Appearance::light, .lang = Lang::en}, QSize(120, 30));
    const QImage light = host.imageOf(*label);
    EXPECT_GT(test::countColour(light, Palette::light().text), 0);
    host.root().setAppearance(Appearance::dark);
    const QImage dark = host.imageOf(*label);
    EXPECT_GT(test::countColour(dark, Palette::dark().text), 0);
    // A count of zero for the old text colour shows that the label was drawn afresh and not merely
    // painted over in part.
    EXPECT_EQ(test::countColour(dark, Palette::light().text), 0);
    // Stock Qt widgets inside follow through the Qt palette.
    EXPECT_EQ(label->palette().color(QPalette::Window), Palette::dark().window);
}

} // namespace
} // namespace zorvi::app
