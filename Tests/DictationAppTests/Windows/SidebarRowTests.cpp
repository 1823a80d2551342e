#include "Kit/KitTestSupport.h"
#include "Windows/SidebarRow.h"

#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// The columns between which the row's title leaves ink, the symbol's frame
// (18 wide, 10 in from the leading edge) left out.
std::pair<int, int> titleInk(const QImage& image, bool rightToLeft)
{
    int first = image.width();
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        const bool inSymbol = rightToLeft ? x >= image.width() - 28 : x < 28;
        for (int y = 0; y < image.height() && !inSymbol; ++y) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 40 && qGray(pixel) < 160) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST(SidebarRowTest, aTitleTooWideShrinksOnlyAsFarAsItNeedsAndStaysBesideItsSymbol)
{
    struct Case {
        const char* title;
        Lang lang;
        bool selected;
        double scale; // 0: whatever fills the room, between 0.85 and 1
    };
    const Case cases[] {
        {"General", Lang::en, false, 1},
        {"البيانات والخصوصية", Lang::ar, false, 0},
        {"البيانات والخصوصية", Lang::ar, true, 0},
        {"Data and Privacy", Lang::en, true, 1},
        {"إعدادات البيانات والخصوصية والحساب", Lang::ar, false, 0.85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto* row = new SidebarRow(QString::fromUtf8(c.title), "gearshape", c.selected);
        // The settings window's sidebar: 196 wide, 12 in from each side.
        test::KitHost host(row, {.appearance = Appearance::light, .lang = c.lang}, {172, SidebarRow::rowHeight});
        const double scale = row->titleScale();
        const bool rightToLeft = c.lang == Lang::ar;
        if (c.scale > 0) {
            EXPECT_DOUBLE_EQ(scale, c.scale);
        } else {
            EXPECT_GT(scale, 0.85);
        }
        const auto [first, last] = titleInk(host.imageOf(*row), rightToLeft);
        ASSERT_LE(first, last);
        const int room = static_cast<int>(row->titleWidth());
        // The title keeps to its room (cut at 0.85), starting at its leading side.
        EXPECT_GE(first, rightToLeft ? 9 : 37);
        EXPECT_LE(last, rightToLeft ? 10 + room : 38 + room);
        if (c.scale == 0) {
            // Filling the room, not dropped to the next whole font size (a seventh smaller).
            EXPECT_GE(last - first + 1, room - 4);
        }
    }
}

} // namespace
} // namespace zorvi::app
