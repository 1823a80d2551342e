#include "Kit/Controls/ScrollBarStyle.h"
#include "Kit/KitTestSupport.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// The rows of the bar's image that hold the thumb's ink.
std::pair<int, int> scrollThumbRows(const QImage& bar)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < bar.height(); ++y) {
        for (int x = 0; x < bar.width(); ++x) {
            if (qAlpha(bar.pixel(x, y)) > 0) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// A page three times the height of the area: the thumb is a third of the
// bar, with no arrow buttons at its ends, and it goes where the page is.
TEST(ScrollBarStyleTests, TheThumbIsThePageShownAndMovesWithIt)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        auto* area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        auto* page = new QWidget;
        page->setMinimumHeight(900);
        area->setWidget(page);
        ScrollBarStyle::apply(*area);
        test::KitHost host(area, {.appearance = appearance}, QSize(200, 300));
        QScrollBar* bar = area->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->width(), ScrollBarStyle::thickness);

        const auto [top, topEnd] = scrollThumbRows(host.imageOf(*bar));
        EXPECT_EQ(top, 0) << "at the top, nothing above the thumb (no arrow button)";
        EXPECT_NEAR(topEnd + 1, bar->height() / 3, 2);

        bar->setValue(bar->maximum());
        const auto [end, endEnd] = scrollThumbRows(host.imageOf(*bar));
        EXPECT_EQ(endEnd, bar->height() - 1) << "scrolled to the end, the thumb ends at the bar's end";
        EXPECT_NEAR(end, bar->height() - bar->height() / 3, 2);
    }
}

} // namespace
} // namespace zorvi::app
