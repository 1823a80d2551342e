/*
 * Lays fixed-size widgets out with a wrapping flow layout and checks their exact rectangles in
 * both directions.
 */
#include "Kit/PageKit/RTLFlow.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace zorvi::app {
namespace {

struct Flowed {
    QWidget parent;
    // 6 between the items of a row and 4 between rows; the parent owns the layout and the items.
    RTLFlow* flow {new RTLFlow(6, 4, &parent)};
    std::vector<QWidget*> items;

    Flowed(Qt::LayoutDirection direction, const std::vector<QSize>& sizes)
    {
        parent.setLayoutDirection(direction);
        for (const QSize& size : sizes) {
            auto* item = new QWidget(&parent);
            item->setFixedSize(size);
            flow->addWidget(item);
            items.push_back(item);
        }
    }
};

TEST(RTLFlowLayout, WrapsFromTheLeadingSideInEitherDirection)
{
    const std::vector<QSize> sizes {{120, 28}, {110, 20}, {130, 28}, {60, 28}};
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        Flowed flowed(direction, sizes);
        // 120 + 6 + 110 = 236 fits into 300, and 6 + 130 more does not, so the third item starts a
        // second row.
        EXPECT_EQ(flowed.flow->heightForWidth(300), 28 + 4 + 28);
        flowed.flow->setGeometry(QRect(0, 0, 300, 100));
        const bool rtl = direction == Qt::RightToLeft;
        // From the right the first item starts at 300 - 120 = 180 and the second at 180 - 6 - 110
        // = 64.
        EXPECT_EQ(flowed.items[0]->geometry(), rtl ? QRect(180, 0, 120, 28) : QRect(0, 0, 120, 28));
        // A shorter item stays at the top of its row.
        EXPECT_EQ(flowed.items[1]->geometry(), rtl ? QRect(64, 0, 110, 20) : QRect(126, 0, 110, 20));
        EXPECT_EQ(flowed.items[2]->geometry(), rtl ? QRect(170, 32, 130, 28) : QRect(0, 32, 130, 28));
    }
}

TEST(RTLFlowLayout, AnItemLongerThanTheLineKeepsItsWidthOnARowOfItsOwn)
{
    Flowed flowed(Qt::RightToLeft, {{40, 20}, {260, 20}, {40, 20}});
    flowed.flow->setGeometry(QRect(0, 0, 200, 100));
    // 200 - 260 = -60: the right edge stays at the leading side.
    EXPECT_EQ(flowed.items[1]->geometry(), QRect(-60, 24, 260, 20)) << "it reaches past the far edge, unshrunk";
    EXPECT_EQ(flowed.items[2]->geometry(), QRect(160, 48, 40, 20));
    // 40 + 6 + 260 + 6 + 40 = 352.
    EXPECT_EQ(flowed.flow->sizeHint(), QSize(352, 20)) << "unlimited: one row";
}

} // namespace
} // namespace zorvi::app
