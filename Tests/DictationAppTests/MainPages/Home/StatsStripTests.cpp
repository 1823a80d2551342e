#include "Kit/KitTestSupport.h"
#include "Kit/Theme/Palette.h"
#include "MainPages/Home/StatsStrip.h"
#include "Platform/Session/Appearance.h"

#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using app::Appearance;
using app::StatsStrip;

// Today's bar, at its full height, stays inside the card's border in both
// directions and both appearances: the Arabic title's taller line once
// pushed the bars through the card's bottom edge.
TEST(StatsStripDrawing, TheWeeksTallestBarStaysInsideTheCard)
{
    HomeStats stats;
    stats.wordsToday = 120;
    stats.week = {0, 0, 0, 0, 0, 0, 120};
    for (const Lang lang : {Lang::en, Lang::ar}) {
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            const app::ThemeContext context {.appearance = appearance, .lang = lang};
            auto* strip = new StatsStrip(stats);
            KitHost host(strip, context, QSize(720, StatsStrip::height));
            const QImage image = host.imageOf(*strip);
            // Today's bar is the strip's only accent.
            QRect bar;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (sameColour(image.pixelColor(x, y), context.palette().accent))
                        bar |= QRect(x, y, 1, 1);
            const std::string where
                = (lang == Lang::ar ? "ar " : "en ") + std::string(context.isDark() ? "dark" : "light");
            ASSERT_FALSE(bar.isEmpty()) << where;
            EXPECT_GE(bar.height(), static_cast<int>(StatsStrip::barRowHeight) - 2) << where;
            // The border is a 1 px line on the card's edge: the bar keeps clear of it.
            const QRect inside = strip->rect().adjusted(2, 2, -2, -2);
            EXPECT_TRUE(inside.contains(bar)) << where << ": the bar spans rows " << bar.top() << "-" << bar.bottom()
                                              << " of a card " << image.height() << " high";
            // Today is at the trailing end: the right in English, the left in Arabic.
            EXPECT_EQ(bar.center().x() > image.width() / 2, lang == Lang::en) << where;
        }
    }
}

} // namespace
} // namespace zorvi::test
