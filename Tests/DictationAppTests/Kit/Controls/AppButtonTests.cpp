/*
 * Hosts real buttons in a test::KitHost and checks their size hints, rendered pixels and click
 * signals. Expected widths come from measuring the same label with TextBlock, and expected colours
 * from the Palette of the hosted appearance, so neither is written down as a fixed number. The
 * colour tests read single pixels, which makes the sampled positions part of what they check.
 */
#include "Kit/Controls/AppButton.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

using Kind = AppButtonStyle::Kind;

double buttonLabelWidth(const QString& title, Lang lang)
{
    return TextBlock(title, Typography::font(TextStyle::button, lang), {}).naturalSize().width();
}

TEST(AppButtonTests, PaddingDefaultsByKindAndTheHeightIsExact)
{
    struct Case {
        AppButtonStyle style;
        double padding;
    };
    // Without hPadding the kind decides: 10 for quiet, 14 for primary and secondary. An hPadding
    // in the style wins, and the last row shows that 0 counts as a given value, not as unset.
    const Case cases[] = {
        {{.kind = Kind::quiet, .height = 32}, 10},
        {{.kind = Kind::primary, .height = 32}, 14},
        {{.kind = Kind::secondary, .height = 26}, 14},
        {{.kind = Kind::linkedIn, .height = 36, .hPadding = 16}, 16},
        {{.kind = Kind::quiet, .height = 30, .hPadding = 0}, 0},
    };
    for (const auto& item : cases) {
        auto* button = new AppButton(QStringLiteral("Save"), item.style);
        test::KitHost host(button, {});
        const double label = buttonLabelWidth(QStringLiteral("Save"), Lang::en);
        // Padding counts on both sides and the sum is rounded up: a label of 30.2 with padding 14
        // makes 58.2, so 59.
        EXPECT_EQ(button->sizeHint().width(), static_cast<int>(std::ceil(label + 2 * item.padding)));
        EXPECT_EQ(button->sizeHint().height(), static_cast<int>(item.style.height));
    }
}

TEST(AppButtonTests, PressingChangesOnlyTheBackground)
{
    const Palette& light = Palette::light();
    struct Case {
        Kind kind;
        QColor background;
        QColor pressed;
    };
    const Case cases[] = {
        {Kind::primary, light.accent, light.accentPressed},
        {Kind::danger, light.danger, light.dangerInk},
        {Kind::linkedIn, light.linkedIn, light.linkedInPressed},
        // Transparent until pressed.
        {Kind::quiet, light.window, test::over(light.fieldQuiet, light.window)},
        {Kind::destructive, light.window, test::over(light.fieldQuiet, light.window)},
    };
    for (const auto& item : cases) {
        auto* button = new AppButton(QStringLiteral("Save"), {.kind = item.kind, .height = 32});
        test::KitHost host(button, {}, QSize(120, 40));
        // Quiet and destructive buttons let the root show through at rest, so it has to paint its
        // own background for them to read as light.window.
        host.root().setAutoFillBackground(true);
        // Near the left edge and half-way down, to read the background and not the label. The
        // button's position is added because the picture is of the whole host.
        const QPoint inside(button->x() + 4, button->y() + button->height() / 2);
        EXPECT_TRUE(test::sameColour(host.image().pixelColor(inside), item.background)) << static_cast<int>(item.kind);
        const int whiteBefore = test::countColour(host.imageOf(*button), Qt::white, 0);
        // Shows the pressed look without a mouse event, so it holds while the pictures are taken.
        button->setDown(true);
        const QImage pressed = host.image();
        EXPECT_TRUE(test::sameColour(pressed.pixelColor(inside), item.pressed)) << static_cast<int>(item.kind);
        // The white label of a filled button is never dimmed.
        if (item.kind == Kind::primary) {
            EXPECT_EQ(test::countColour(host.imageOf(*button), Qt::white, 0), whiteBefore);
        }
    }
}

TEST(AppButtonTests, OnlyTheSecondaryButtonHasAnOutline)
{
    for (const Kind kind : {Kind::secondary, Kind::quiet}) {
        auto* button = new AppButton(QStringLiteral("Cancel"), {.kind = kind, .height = 32});
        test::KitHost host(button, {.appearance = Appearance::dark, .lang = Lang::en});
        const QImage image = host.imageOf(*button);
        // The middle of the top row, where an outline would run; without one the pixel stays fully
        // transparent.
        const QColor edge = image.pixelColor(image.width() / 2, 0);
        if (kind == Kind::secondary) {
            EXPECT_TRUE(test::sameColour(edge, Palette::dark().control, 6)) << edge.name().toStdString();
        } else {
            EXPECT_EQ(edge.alpha(), 0);
        }
    }
}

TEST(AppButtonTests, TheWholeRectangleTakesClicks)
{
    auto* button = new AppButton(QStringLiteral("Save"), {.kind = Kind::quiet, .height = 32});
    test::KitHost host(button, {});
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // Both points lie a pixel or so inside opposite corners, away from the label, where a resting
    // quiet button paints nothing.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 2, button->height() - 2));
    EXPECT_EQ(clicked.size(), 2);
}

} // namespace
} // namespace zorvi::app
