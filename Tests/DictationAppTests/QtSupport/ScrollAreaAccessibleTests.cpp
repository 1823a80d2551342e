/*
 * Follows the accessible children of a real scroll area while its vertical bar shows and after it
 * hides. One interface pointer is kept across the change, as a screen reader would keep it.
 */
#include "AppTestSupport/EventLoop.h"
#include "QtSupport/ScrollAreaAccessible.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// A screen reader counts a scroll area's children while its scroll bar shows
// and asks for the last one after the rows shrank and the bar hid.
TEST(ScrollAreaAccessible, AChildAskedForAfterTheScrollBarHidIsNoneAndTheRestStayInOrder)
{
    // Comes before the first query for the area, because Qt caches the interface it makes for an
    // object.
    ScrollAreaAccessible::install();
    QScrollArea area;
    area.resize(200, 100);
    auto* rows = new QWidget;
    rows->setMinimumSize(150, 1000);
    area.setWidget(rows);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.show();
    ASSERT_TRUE(test::waitUntil([&] { return area.verticalScrollBar()->isVisible(); }));

    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&area);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->childCount(), 2);
    QAccessibleInterface* viewport = reader->child(0);
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->object(), area.viewport());
    ASSERT_NE(reader->child(1), nullptr);
    // The bar's entry in the tree is the container that QScrollArea parents the bar to, not the
    // bar itself.
    EXPECT_EQ(reader->child(1)->object(), area.verticalScrollBar()->parentWidget());
    EXPECT_EQ(reader->indexOfChild(reader->child(1)), 1);

    // The minimum has to drop first: resize() is bounded by the minimum size, so the rows would
    // otherwise stay 1000 high.
    rows->setMinimumSize(150, 10);
    rows->resize(150, 10);
    ASSERT_TRUE(test::waitUntil([&] { return !area.verticalScrollBar()->isVisible(); }));

    EXPECT_EQ(reader->childCount(), 1);
    EXPECT_EQ(reader->child(1), nullptr);
    EXPECT_EQ(reader->child(-1), nullptr);
    EXPECT_EQ(reader->indexOfChild(viewport), 0);
}

} // namespace
} // namespace zorvi::app
