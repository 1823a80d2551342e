/*
 * Checks ToggleSwitch and Segmented, two controls that report what the user wants and leave the
 * change to their owner. Clicks and accessibility actions go in, signal spies record the requests,
 * and the state is read back to show that it moved only through setOn or not at all. The remaining
 * tests read rendered pixels and segment rectangles to check colours, widths and the effect of the
 * reading direction.
 */
#include "Kit/Controls/Segmented.h"
#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Theme/Palette.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(ToggleSwitchTests, AClickAsksForTheOppositeAndChangesNothingItself)
{
    auto* toggle = new ToggleSwitch(false);
    test::KitHost host(toggle, {});
    QSignalSpy requests(toggle, &ToggleSwitch::changeRequested);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_EQ(requests.size(), 2);
    // Both clicks ask for true, because a request is the opposite of the current state and the
    // state is still off. A switch that flipped itself would ask for true, then false.
    EXPECT_TRUE(requests.at(0).at(0).toBool());
    EXPECT_TRUE(requests.at(1).at(0).toBool());
    EXPECT_FALSE(toggle->isOn());
    // Only the owner moves it.
    toggle->setOn(true);
    QTest::mouseClick(toggle, Qt::LeftButton);
    // Now that the switch is on, the same click asks for false.
    EXPECT_FALSE(requests.last().at(0).toBool());
    EXPECT_TRUE(toggle->isOn());
}

// A screen reader's toggle action flips the state directly, without a click.
TEST(ToggleSwitchTests, AnAssistiveToggleAsksLikeAClickAndLeavesTheStateToTheOwner)
{
    auto* toggle = new ToggleSwitch(false);
    test::KitHost host(toggle, {});
    QSignalSpy requests(toggle, &ToggleSwitch::changeRequested);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(toggle);
    // Stops the test here if either interface is missing, since the lines below use both pointers.
    ASSERT_TRUE(accessible && accessible->actionInterface());
    ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests.at(0).at(0).toBool());
    EXPECT_FALSE(toggle->isOn()) << "only the owner moves it";
    toggle->setOn(true);
    // An owner usually answers a request by calling setOn, so a signal from setOn would send it a
    // second request.
    EXPECT_EQ(requests.size(), 1) << "the owner's own change is no request";
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_EQ(requests.size(), 2);
    EXPECT_FALSE(requests.at(1).at(0).toBool());
    EXPECT_TRUE(toggle->isOn());
}

TEST(ToggleSwitchTests, OnPutsTheKnobAtTheRightInBothLanguagesAndTheTintOnlyWhenOn)
{
    const QColor tint(0, 128, 0);
    for (const Lang lang : {Lang::en, Lang::ar}) {
        for (const bool on : {true, false}) {
            auto* toggle = new ToggleSwitch(on);
            toggle->setTint(tint);
            test::KitHost host(toggle, {.appearance = Appearance::light, .lang = lang});
            const QImage image = host.imageOf(*toggle);
            // The knob is found as the mean x of the pure white pixels, so the track colours used
            // here must not be pure white.
            const double knob = test::meanX(image, Qt::white, 0);
            // A negative position would otherwise pass the check for the off state as being on the
            // left.
            ASSERT_GE(knob, 0);
            if (on) {
                EXPECT_GT(knob, image.width() / 2.0) << "lang " << static_cast<int>(lang);
            } else {
                EXPECT_LT(knob, image.width() / 2.0) << "lang " << static_cast<int>(lang);
            }
            // Samples the end of the track away from the knob: x = 5 when on, 5 short of the width
            // when off.
            const QColor track = image.pixelColor(on ? 5 : image.width() - 5, image.height() / 2);
            EXPECT_TRUE(test::sameColour(track, on ? tint : Palette::light().control)) << track.name().toStdString();
        }
    }
}

TEST(ToggleSwitchTests, WithoutATintTheTrackIsTheAccent)
{
    auto* toggle = new ToggleSwitch(true);
    test::KitHost host(toggle, {.appearance = Appearance::dark, .lang = Lang::en});
    const QImage image = host.imageOf(*toggle);
    // The knob of a switch that is on sits at the right, so x = 5 shows bare track.
    EXPECT_TRUE(test::sameColour(image.pixelColor(5, image.height() / 2), Palette::dark().accent));
}

TEST(SegmentedTests, AClickReportsTheSegmentEvenWhenSelectedAndTheOwnerMovesTheSelection)
{
    auto* picker = new Segmented({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, 0);
    test::KitHost host(picker, {});
    QSignalSpy clicks(picker, &Segmented::segmentClicked);
    // Segment 0 is already selected, and clicking it is still reported.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(0).center().toPoint());
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(2).center().toPoint());
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 0);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 2);
    // Segment 2 was clicked last, but the selection stays at 0 because nobody moved it.
    EXPECT_EQ(picker->selected(), 0);
    // The thumb is drawn in the selected segment only.
    const QImage image = host.imageOf(*picker);
    // Reads a point just inside the segment's top left corner, 3 across and 6 down, to meet the
    // thumb's fill before the label. Segment rectangles are in the picker's coordinates, as is its
    // picture.
    const auto thumbAt
        = [&](int index) { return image.pixelColor(picker->segmentRect(index).toRect().topLeft() + QPoint(3, 6)); };
    EXPECT_TRUE(test::sameColour(thumbAt(0), Palette::light().segmentThumb));
    EXPECT_FALSE(test::sameColour(thumbAt(2), Palette::light().segmentThumb));
}

TEST(SegmentedTests, FitKeepsItsLabelsWidthAndFillSpansTheContainer)
{
    for (const auto width : {Segmented::Width::fit, Segmented::Width::fill}) {
        auto* container = new QWidget;
        auto* row = new QHBoxLayout(container);
        // With no margins the row offers the picker the full 400 of the container.
        row->setContentsMargins(0, 0, 0, 0);
        auto* picker = new Segmented({QStringLiteral("A"), QStringLiteral("Bee")}, 1);
        picker->setWidth(width);
        row->addWidget(picker);
        // Room the fitting picker leaves to the rest of its row.
        if (width == Segmented::Width::fit)
            row->addStretch(1);
        test::KitHost host(container, {}, QSize(400, 40));
        if (width == Segmented::Width::fit) {
            EXPECT_EQ(picker->width(), picker->sizeHint().width());
            // Guards against a size hint that is itself stretched, which the check above would
            // accept.
            EXPECT_LT(picker->width(), 150);
        } else {
            EXPECT_EQ(picker->width(), 400);
            // The labels differ in length, so equal widths show that the room is shared evenly and
            // not by text.
            EXPECT_DOUBLE_EQ(picker->segmentRect(0).width(), picker->segmentRect(1).width());
        }
    }
}

TEST(SegmentedTests, SegmentsFollowTheReadingDirection)
{
    auto* picker = new Segmented({QStringLiteral("First"), QStringLiteral("Second")}, 0);
    test::KitHost host(picker, {.appearance = Appearance::light, .lang = Lang::ar});
    // Arabic reads from right to left, so the first segment lies to the right of the second.
    EXPECT_GT(picker->segmentRect(0).x(), picker->segmentRect(1).x());
    // A direction set on the picker itself overrides the one from the host, and the rectangles
    // must follow it at once.
    picker->setLayoutDirection(Qt::LeftToRight);
    EXPECT_LT(picker->segmentRect(0).x(), picker->segmentRect(1).x());
}

} // namespace
} // namespace zorvi::app
