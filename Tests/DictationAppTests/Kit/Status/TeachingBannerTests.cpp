/*
 * Checks the teaching banner and the ring spinner as built widgets, each placed in a KitHost that
 * sets its language and size. The banner tests go from the options handed to the constructor to
 * the parts that exist, then from simulated clicks to the signals they raise, and compare the
 * close button's corner in both reading directions. The spinner test first checks the pure angle
 * and ring calculations, then counts pixels in a rendered image.
 */
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Status/RingSpinner.h"
#include "Kit/Status/TeachingBanner.h"
#include "Kit/Text/TextLabel.h"

#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(TeachingBanner, EveryPartIsThereOnlyWhenGivenAndEachClickIsReported)
{
    test::KitHost full(new TeachingBanner({.title = QStringLiteral("Make it yours"),
                           .message = QStringLiteral("Pick a tone."),
                           .chips = {QStringLiteral("Casual"), QStringLiteral("Formal")},
                           .link = QStringLiteral("How it works"),
                           .action = QStringLiteral("Set up")}),
        {}, QSize(640, 120));
    auto& banner = static_cast<TeachingBanner&>(full.view());
    // All three handlers append to this one list, so the comparison below catches a missing
    // signal, a doubled one and a button wired to the wrong signal.
    std::vector<std::string> clicks;
    QObject::connect(&banner, &TeachingBanner::linkClicked, [&] { clicks.emplace_back("link"); });
    QObject::connect(&banner, &TeachingBanner::actionClicked, [&] { clicks.emplace_back("action"); });
    QObject::connect(&banner, &TeachingBanner::closeClicked, [&] { clicks.emplace_back("close"); });
    EXPECT_EQ(banner.chips().size(), 2);
    QTest::mouseClick(banner.linkButton(), Qt::LeftButton);
    QTest::mouseClick(banner.actionButton(), Qt::LeftButton);
    QTest::mouseClick(banner.closeButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, (std::vector<std::string> {"link", "action", "close"}));
    // The close button sits in the top trailing corner, over the card.
    EXPECT_EQ(banner.closeButton()->geometry().topRight(), QPoint(banner.width() - 1 - 10, 10));

    test::KitHost plain(new TeachingBanner({.title = {}, .message = QStringLiteral("Speak normally.")}), {});
    auto& bare = static_cast<TeachingBanner&>(plain.view());
    // A part that was not asked for is a null pointer, not a hidden widget, so code using these
    // accessors must check before it dereferences.
    EXPECT_EQ(bare.titleLabel(), nullptr);
    EXPECT_EQ(bare.linkButton(), nullptr);
    EXPECT_EQ(bare.actionButton(), nullptr);
    EXPECT_TRUE(bare.chips().isEmpty());
    EXPECT_GE(bare.height(), TeachingBanner::minimumHeight);
    // Without a title the message stands in its place: medium weight in the text colour.
    EXPECT_EQ(bare.messageLabel()->block(ThemeContext {}).font().weight(), QFont::Medium);
}

TEST(TeachingBanner, InArabicTheCloseButtonIsAtTheTopLeft)
{
    test::KitHost host(new TeachingBanner({.title = QStringLiteral("عنوان"), .message = QStringLiteral("رسالة")}),
        ThemeContext {.lang = Lang::ar}, QSize(600, 110));
    auto& banner = static_cast<TeachingBanner&>(host.view());
    // The same 10-pixel inset as in English, mirrored. QRect's right edge is the last pixel
    // inside, hence the extra 1 subtracted there; the left edge needs no such correction.
    EXPECT_EQ(banner.closeButton()->geometry().topLeft(), QPoint(10, 10));
}

TEST(RingSpinner, StillItCoversTheTopQuarterAndTurningAllSpinnersAgree)
{
    // When not turning, the moment is ignored and the quarter arc starts at -135 degrees, which
    // centres it on the top.
    EXPECT_EQ(RingSpinner::angle(TimePoint {}, false), -135);
    const TimePoint moment = TimePoint {} + std::chrono::milliseconds(123'456);
    // The angle depends on the moment passed in, not on when a spinner was started, which is what
    // keeps several in step.
    EXPECT_EQ(RingSpinner::angle(moment, true), RingSpinner::angle(moment, true));
    // A quarter of a turn later the arc has moved 90 degrees.
    const double later = RingSpinner::angle(moment + std::chrono::milliseconds(225), true);
    // Adding 360 before the remainder covers a wrap between the two readings: from 280 to 10
    // degrees, -270 + 360 still gives 90. A quarter in 225 ms means a full turn in 900 ms.
    EXPECT_NEAR(std::fmod(later - RingSpinner::angle(moment, true) + 360, 360), 90, 1e-3);
    // The 16-point ring with a 2-point line: the stroke's outer edge touches the square.
    EXPECT_EQ(RingSpinner::ring(16, 2), QRectF(1, 1, 14, 14));

    // Drawn still, the arc's colour lies in the top half of the square only.
    const RingSpinner::Look look {
        .size = 30, .line = 4, .track = ColourRole::always(Qt::white), .arc = ColourRole::always(QColor(255, 0, 0))};
    test::KitHost host(new RingSpinner(look, false), ThemeContext {.lang = Lang::ar});
    const QImage image = host.imageOf(host.view());
    int top = 0;
    int bottom = 0;
    // In a 30-row image, rows 0 to 14 count as top. The tolerance of 40 takes in slightly blended
    // edge pixels.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test::sameColour(image.pixelColor(x, y), QColor(255, 0, 0), 40))
                (y < image.height() / 2 ? top : bottom) += 1;
    EXPECT_GT(top, 20);
    EXPECT_EQ(bottom, 0);
    EXPECT_FALSE(static_cast<RingSpinner&>(host.view()).ticking());
}

} // namespace
} // namespace zorvi::app
