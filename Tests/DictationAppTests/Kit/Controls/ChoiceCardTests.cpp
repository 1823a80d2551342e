/*
 * Checks how ChoiceRadio draws its two states and how ChoiceCard handles clicks, keys, assistive
 * toggles and selection. The card only reports that it was chosen; its selection changes when the
 * test, acting as the owner, calls setSelected. Signal spies count the reports, and pixels read
 * from the hosted widgets show the state.
 */
#include "Kit/Controls/ChoiceCard.h"
#include "Kit/Controls/ChoiceRadio.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Theme/Palette.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// Mostly covered, and in that colour.
bool inked(QColor pixel, QColor colour)
{
    // Drops the alpha so that a partly covered edge pixel is compared by colour alone; the ring
    // checks test its alpha separately.
    pixel.setAlpha(255);
    return test::sameColour(pixel, colour, 10);
}

TEST(ChoiceRadioTests, AnEmptyRingOrARingAroundAHalfSizeDot)
{
    const Palette& palette = Palette::light();
    for (const bool selected : {false, true}) {
        auto* holder = new QWidget;
        // Keeps the holder from painting, so the hollow middle of an unselected radio can read as
        // alpha 0.
        holder->setAutoFillBackground(false);
        auto* radio = new ChoiceRadio(selected, 16, holder);
        test::KitHost host(holder, {}, QSize(16, 16));
        const QImage image = host.imageOf(*radio);
        ASSERT_EQ(image.size(), QSize(16, 16));
        // The middle is the dot's colour or left empty; the ring's left edge is
        // accent or control; half-way between them there is nothing but on the dot.
        const QColor middle = image.pixelColor(8, 8);
        const QColor ring = image.pixelColor(0, 8);
        // The dot is 8 wide in a radio of 16, so it starts at x = 4, and x = 3 is the last column
        // of the gap. Smoothing may leave a little ink there, hence a limit of 60 and not 0.
        const QColor between = image.pixelColor(3, 8);
        if (selected) {
            EXPECT_TRUE(inked(middle, palette.accent)) << middle.name().toStdString();
            EXPECT_TRUE(inked(ring, palette.accent) && ring.alpha() > 150);
            EXPECT_LT(between.alpha(), 60) << "a gap between the ring and the 8 wide dot";
        } else {
            EXPECT_EQ(middle.alpha(), 0);
            EXPECT_TRUE(inked(ring, palette.control) && ring.alpha() > 150);
        }
    }
}

// Gives every test a fresh, unselected card of 300 by 64 around content of 100 by 40, which leaves
// bare card to click and sample.
class ChoiceCardTests : public testing::Test {
protected:
    ChoiceCard* card {new ChoiceCard(false, 14, 12, QStringLiteral("Casual"))};
    std::unique_ptr<test::KitHost> host;

    void SetUp() override
    {
        auto* content = new QWidget;
        content->setFixedSize(100, 40);
        card->setContent(content);
        host = std::make_unique<test::KitHost>(card, ThemeContext {}, QSize(300, 64));
    }
};

TEST_F(ChoiceCardTests, ThePaddingAndTheEmptyPartsTakeTheClick)
{
    QSignalSpy clicks(card, &QAbstractButton::clicked);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(280, 50));
    // Sent to the content widget itself, yet it must count as a click on the card.
    QTest::mouseClick(card->content(), Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(clicks.count(), 3);
}

TEST_F(ChoiceCardTests, AClickLeavesTheSelectionToTheOwner)
{
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(card->selected());
    card->setSelected(true);
    // Made after the first click, so the count of 1 below belongs to the click on the selected
    // card alone.
    QSignalSpy clicks(card, &QAbstractButton::clicked);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(card->selected()) << "a chosen card stays chosen";
    EXPECT_EQ(clicks.count(), 1) << "and still reports the click";
    EXPECT_TRUE(card->isChecked()) << "assistive technologies hear it as selected";
    EXPECT_EQ(card->accessibleName(), QStringLiteral("Casual"));
}

TEST_F(ChoiceCardTests, AnAssistiveToggleCountsAsAClickAndLeavesTheSelection)
{
    QSignalSpy clicks(card, &QAbstractButton::clicked);
    // On a plain QAbstractButton, toggle() flips the checked state and emits no clicked signal, so
    // the card has to turn it into a click and keep its selection.
    card->toggle(); // what the accessibility bridge's Toggle action does
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(card->selected());
    card->setSelected(true);
    EXPECT_EQ(clicks.count(), 1) << "the owner's own change is no choice";
}

TEST_F(ChoiceCardTests, TabReachesTheCardAndSpaceChoosesIt)
{
    EXPECT_EQ(card->focusPolicy(), Qt::TabFocus);
    card->setFocus(Qt::TabFocusReason);
    QSignalSpy clicks(card, &QAbstractButton::clicked);
    QTest::keyClick(card, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ChoiceCardTests, TheSelectedCardIsFilledAndEdgedInTheAccent)
{
    const Palette& palette = Palette::light();
    QImage image = host->imageOf(*card);
    // Low in the card, below the content and clear of the edge, so this is the card's own fill.
    EXPECT_TRUE(test::sameColour(image.pixelColor(150, 55), palette.window));
    card->setSelected(true);
    image = host->imageOf(*card);
    EXPECT_TRUE(test::sameColour(image.pixelColor(150, 55), palette.cardSelected));
    EXPECT_TRUE(test::sameColour(image.pixelColor(150, 0), palette.accent, 12));
}

} // namespace
} // namespace zorvi::app
