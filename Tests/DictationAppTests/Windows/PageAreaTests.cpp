/*
 * Checks the scrolling area that holds a page, together with the toast and the service bar it
 * places around it. The tests change the store and then measure the widgets: where a highlighted
 * row ends up, how far the toast is from the bottom, and where the bar pushes the page. host()
 * must run first, since it builds the area and its long page.
 */
#include "Kit/Status/NoticeBar.h"
#include "Kit/Status/ToastView.h"
#include "Windows/PageArea.h"
#include "Windows/WindowsTestSupport.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zorvi::app {
namespace {

class PageAreaTests : public test::WindowsFixture {
protected:
    // A page of 40 rows, 60 high each, the rows named "row-0" … "row-39".
    std::unique_ptr<test::KitHost> host()
    {
        area = new PageArea(*object, 40, 32);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // 40 rows of 60 make at least 2400 of height in a host 400 high, so row-30 can reach the
        // middle without hitting the end of the scroll range.
        for (int index = 0; index < 40; ++index) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("row-%1").arg(index));
            row->setFixedHeight(60);
            column->addWidget(row);
        }
        area->setPage(page);
        return std::make_unique<test::KitHost>(area, ThemeContext {}, QSize(600, 400));
    }

    // Highlights the row through the store and returns where the bar stands 400 ms later, so that
    // a scroll still under way is not read halfway.
    int scrolledTo(const char* row)
    {
        core().highlight(row);
        QTest::qWait(400);
        return area->scrollArea()->verticalScrollBar()->value();
    }

    PageArea* area {nullptr};
};

TEST_F(PageAreaTests, aNewHighlightedRowIsScrolledToTheMiddleOnlyOnce)
{
    const auto shown = host();
    QScrollBar* bar = area->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 1000);
    const int value = scrolledTo("row-30");
    QWidget* row = area->page()->findChild<QWidget*>(QStringLiteral("row-30"));
    const int centre = row->mapTo(area->scrollArea()->viewport(), row->rect().center()).y();
    EXPECT_NEAR(centre, area->scrollArea()->viewport()->height() / 2, 2);

    bar->setValue(0);
    EXPECT_EQ(scrolledTo("row-30"), 0) << "the same row again does not scroll again";
    // The highlight runs on the fixture's clock: moving it on by the duration and ticking the
    // store ends the highlight without waiting.
    clock += SettingsStore::highlightDuration;
    core().tick();
    EXPECT_EQ(bar->value(), 0) << "the highlight ending scrolls nowhere";
    EXPECT_EQ(scrolledTo("row-30"), value) << "highlighted anew after it ended, it scrolls again";
    EXPECT_EQ(scrolledTo("no-such-row"), value);
}

TEST_F(PageAreaTests, theToastFloatsNearTheBottomWhileTheStoreShowsIt)
{
    const auto shown = host();
    EXPECT_EQ(area->toastView(), nullptr);
    core().showText("Saved");
    ASSERT_NE(area->toastView(), nullptr);
    QApplication::processEvents();
    // The toast's geometry includes room for its shadow, so the margins come off before the card
    // is measured.
    const QRect card = area->toastView()->geometry() - area->toastView()->shadowMargins();
    // QRect::bottom() is the last row inside, top + height - 1, hence the extra 1: in an area 400
    // high, a card ending at row 379 leaves 20 below it.
    EXPECT_EQ(area->height() - card.bottom() - 1, PageArea::toastLift);
    EXPECT_NEAR(card.center().x(), area->width() / 2, 2);
}

TEST_F(PageAreaTests, theUnreachableBarHeadsThePageWhileTheServiceCannotBeReached)
{
    const auto shown = host();
    EXPECT_EQ(area->unreachableBar(), nullptr);
    core().load();
    service->fail(ProfileAPIError::Unreachable {});
    ASSERT_NE(area->unreachableBar(), nullptr);
    QApplication::processEvents();
    const int barBottom = area->unreachableBar()->geometry().bottom();
    EXPECT_EQ(area->unreachableBar()->y(), 40);
    EXPECT_EQ(area->page()->y() - barBottom - 1, 16) << "16 between the bar and the page";
    // Only a load that succeeds takes the bar away again, so the service is asked once more and
    // answers this time.
    core().load();
    service->answer(test::profileAt(2));
    EXPECT_EQ(area->unreachableBar(), nullptr);
}

} // namespace
} // namespace zorvi::app
