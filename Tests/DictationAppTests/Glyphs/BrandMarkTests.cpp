#include "Glyphs/BrandMark.h"

#include "AppTestSupport/PanelContrast.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace zorvi::app;
using BrandMark::IconState;

namespace {

constexpr float brandNaN = std::numeric_limits<float>::quiet_NaN();

// Pixels in column `x` whose alpha is below half: at 180 pixels (ten per
// point) the middle column of the recording image crosses only the middle
// mouth bar, so this is that bar's cut-out height.
int brandClearPixelsInColumn(const QImage& image, int x)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += qAlpha(image.pixel(x, y)) < 128;
    return count;
}

bool brandSameImage(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(BrandMark, MouthBarsFollowTheLevelFromAFloor)
{
    const std::vector<std::pair<float, double>> factors {{0, 0.35}, {0.5f, 0.775}, {1, 1.2}, {2, 1.2}, {-1, 0.35},
        {brandNaN, 0.35}, {std::numeric_limits<float>::infinity(), 1.2},
        {-std::numeric_limits<float>::infinity(), 0.35}};
    for (const auto& [level, factor] : factors)
        EXPECT_DOUBLE_EQ(BrandMark::levelFactor(level), factor) << level;

    const auto& mouth = BrandMark::talking().mouth;
    using BrandMark::BarRole;
    // At level 0 every bar stays at least as tall as it is wide.
    EXPECT_NEAR(BrandMark::barRect(mouth[2], BarRole::mouth, 1, {0, 0}, 0.35).height(), 16.8, 1e-9);
    EXPECT_EQ(BrandMark::barRect(mouth[4], BarRole::mouth, 1, {0, 0}, 0.35).height(), 13);
    EXPECT_NEAR(BrandMark::barRect(mouth[2], BarRole::mouth, 1, {0, 0}, 1.2).height(), 57.6, 1e-9);
    // Eyes keep their height; bars are placed around the centre at the scale.
    EXPECT_EQ(BrandMark::barRect(BrandMark::talking().eyes[0], BarRole::eye, 2, {100, 50}, 1.2),
        QRectF(100 + 2 * -40, 50 + 2 * -42, 40, 48));
}

TEST(BrandMark, TheProblemFacesMouthIsAnArcHighestInTheMiddle)
{
    std::vector<qreal> tops;
    for (const auto& dot : BrandMark::sad().mouth)
        tops.push_back(BrandMark::barRect(dot, BrandMark::BarRole::mouth, 1, {0, 0}).top());
    EXPECT_LT(tops[2], tops[1]);
    EXPECT_LT(tops[1], tops[0]);
    EXPECT_EQ(tops[1], tops[3]);
    EXPECT_EQ(tops[0], tops[4]);
}

TEST(BrandMark, TheRecordingImageCutsTheFaceOutOfASquareAtTheLevel)
{
    const QColor ink(30, 30, 30);
    const auto recording = [&](float level) { return BrandMark::menuBarImage(IconState::recording, level, ink, 180); };
    const QImage quiet = recording(0);
    const QImage half = recording(0.5f);
    const QImage loud = recording(1);
    ASSERT_EQ(quiet.size(), QSize(180, 180));

    // The middle bar's cut-out, 0.8 × 16 / 90 points per unit, ten pixels per
    // point: 16.8, 37.2 and 57.6 units high.
    const double pixelsPerUnit = 0.8 * 16 / 90 * 10;
    EXPECT_NEAR(brandClearPixelsInColumn(quiet, 90), 16.8 * pixelsPerUnit, 1.5);
    EXPECT_NEAR(brandClearPixelsInColumn(half, 90), 37.2 * pixelsPerUnit, 1.5);
    EXPECT_NEAR(brandClearPixelsInColumn(loud, 90), 57.6 * pixelsPerUnit, 1.5);

    // A level that is no number draws as silence; levels outside 0…1 as its ends.
    EXPECT_TRUE(brandSameImage(recording(brandNaN), quiet));
    EXPECT_TRUE(brandSameImage(recording(-0.5f), quiet));
    EXPECT_TRUE(brandSameImage(recording(3), loud));

    // A filled rounded square in the ink: the corner is clear, the rest of the
    // square is ink, the face is cut out.
    EXPECT_EQ(qAlpha(quiet.pixel(0, 0)), 0);
    EXPECT_EQ(quiet.pixel(90, 10), ink.rgba());
    EXPECT_EQ(quiet.pixel(10, 90), ink.rgba());
    const QPointF eye = BrandMark::barRect(
        BrandMark::talking().eyes[0], BrandMark::BarRole::eye, 0.8 * 16 / 90 * 10, {90, 90 - 3 * 0.8 * 16 / 90 * 10})
                            .center();
    EXPECT_EQ(qAlpha(quiet.pixel(eye.toPoint())), 0);
}

TEST(BrandMark, IdleAndProblemDrawOnlyTheFaceInTheInk)
{
    const QColor ink(240, 240, 240);
    for (const IconState state : {IconState::idle, IconState::problem}) {
        const QImage image = BrandMark::menuBarImage(state, 1, ink, 36);
        ASSERT_EQ(image.size(), QSize(36, 36));
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 255) {
                    ++inked;
                    EXPECT_EQ(pixel, ink.rgba());
                }
            }
        // Only the face: a fraction of the square, none of the corners.
        EXPECT_GT(inked, 36 * 36 / 40);
        EXPECT_LT(inked, 36 * 36 / 3);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(35, 35)), 0);
    }
    // The level only matters while recording.
    EXPECT_TRUE(brandSameImage(
        BrandMark::menuBarImage(IconState::idle, 0, ink, 36), BrandMark::menuBarImage(IconState::idle, 1, ink, 36)));
    EXPECT_TRUE(BrandMark::menuBarImage(IconState::idle, 0, ink, 0).isNull());
}

// A panel that names no colours gets the image for any panel: on a dark
// panel beside a white clock and on a light one, much of the mark stands out.
TEST(BrandMark, TheTrayImageForAnyPanelStandsOutOnDarkAndLightPanels)
{
    const QColor panels[] {QColor(0x24, 0x24, 0x24), QColor(0x30, 0x30, 0x30), Qt::black, QColor(0xf6, 0xf5, 0xf4),
        Qt::white, QColor(0x80, 0x80, 0x80)};
    for (const IconState state : {IconState::idle, IconState::recording, IconState::problem})
        for (const int pixels : {16, 22, 24, 32})
            for (const QColor& panel : panels) {
                const QImage image = BrandMark::menuBarImageForAnyPanel(state, 0.5f, pixels);
                ASSERT_EQ(image.size(), QSize(pixels, pixels));
                EXPECT_GE(zorvi::test::shareStandingOut(image, panel), 0.2)
                    << static_cast<int>(state) << " at " << pixels << " on " << panel.name().toStdString();
            }
    // One ink alone vanishes on a panel of its own shade: what a dark panel showed.
    EXPECT_LT(zorvi::test::shareStandingOut(
                  BrandMark::menuBarImage(IconState::idle, 0, Qt::black, 22), QColor(0x24, 0x24, 0x24)),
        0.05);
    EXPECT_TRUE(BrandMark::menuBarImageForAnyPanel(IconState::idle, 0, 0).isNull());
}

// The symbolic icon that status-notifier panels recolour: the face alone, in one colour.
TEST(BrandMark, TheSymbolicIconIsTheFaceInOneColour)
{
    const QByteArray svg = BrandMark::symbolicIconSvg();
    const QImage image = QImage::fromData(svg, "SVG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << svg.toStdString();
    EXPECT_EQ(image.size(), QSize(16, 16));
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                ++inked;
                EXPECT_EQ(image.pixel(x, y) & 0xffffffu, 0x2e3436u);
            }
    EXPECT_GT(inked, 16 * 16 / 40);
    EXPECT_LT(inked, 16 * 16 / 2);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(BrandMark::symbolicIconName(), QStringLiteral("zorvi-symbolic"));
}

TEST(BrandMark, TheAppIconIsARoundedTileOnTransparentCorners)
{
    for (const int pixels : {16, 22, 24, 32, 48, 64, 128, 256, 512, 1024}) {
        const auto png = BrandMark::appIconPNG(pixels);
        ASSERT_TRUE(png.has_value()) << pixels;
        const QImage image = QImage::fromData(*png, "PNG");
        ASSERT_EQ(image.size(), QSize(pixels, pixels));
        const int last = pixels - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << pixels;
        EXPECT_EQ(qAlpha(image.pixel(pixels / 2, pixels / 8 + 1)), 255) << pixels;
    }

    // At 16 pixels the tile is 16 × 824 / 1024 = 12.875 pixels wide.
    const QImage small = BrandMark::appIconBitmap(16);
    double coverage = 0;
    for (int x = 0; x < 16; ++x)
        coverage += qAlpha(small.pixel(x, 8)) / 255.0;
    EXPECT_NEAR(coverage, 12.875, 0.1);

    // The gradient runs from the tile's top-left corner (226, 83, 42) to (179,
    // 54, 15) on its bottom edge 0.45 of the way across; the mark is near white.
    const QImage large = BrandMark::appIconBitmap(1024);
    const QPointF start(100, 100);
    const QPointF end(100 + 0.45 * 824, 924);
    for (const QPoint point : {QPoint(300, 200), QPoint(880, 400), QPoint(400, 900), QPoint(850, 850)}) {
        const QPointF along = end - start;
        const double t = std::clamp(
            QPointF::dotProduct(point + QPointF(0.5, 0.5) - start, along) / QPointF::dotProduct(along, along), 0.0,
            1.0);
        const QColor colour = large.pixelColor(point);
        EXPECT_NEAR(colour.red(), 226 + t * (179 - 226), 2) << point.x() << "," << point.y();
        EXPECT_NEAR(colour.green(), 83 + t * (54 - 83), 2) << point.x() << "," << point.y();
        EXPECT_NEAR(colour.blue(), 42 + t * (15 - 42), 2) << point.x() << "," << point.y();
        EXPECT_EQ(colour.alpha(), 255);
    }
    const QRectF bar = BrandMark::barRect(BrandMark::talking().mouth[2], BrandMark::BarRole::mouth, 824.0 * 0.255 / 32,
        {100 + 412, 100 + 824 * 15.235 / 32});
    EXPECT_EQ(large.pixelColor(bar.center().toPoint()), QColor(255, 246, 240));
}

TEST(BrandMark, AppIconImagesAreDrawnAtTwiceTheirSize)
{
    const QImage icon = BrandMark::appIconImage(64);
    EXPECT_EQ(icon.size(), QSize(128, 128));
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(64, 64));
    // 79.53 points: the doubled size is truncated to 159 pixels.
    EXPECT_EQ(BrandMark::appIconImage(64.0 * 1024 / 824).size(), QSize(159, 159));

    for (const qreal points : {0.0, -4.0, std::nan(""), std::numeric_limits<double>::infinity(), 0.2, 1e9})
        EXPECT_TRUE(BrandMark::appIconImage(points).isNull()) << points;
    EXPECT_FALSE(BrandMark::appIconPNG(0).has_value());
    EXPECT_FALSE(BrandMark::appIconPNG(BrandMark::maxIconPixels + 1).has_value());
}

TEST(BrandMark, IconsCarryTheSizesPanelsAndWindowsAskFor)
{
    const QIcon tray = BrandMark::menuBarIcon(IconState::recording, 0.5f, Qt::white);
    EXPECT_EQ(tray.availableSizes(), (QList<QSize> {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    EXPECT_TRUE(brandSameImage(
        tray.pixmap(QSize(22, 22)).toImage(), BrandMark::menuBarImage(IconState::recording, 0.5f, Qt::white, 22)));
    EXPECT_EQ(BrandMark::windowIcon().availableSizes().size(), 9);
    EXPECT_EQ(BrandMark::windowIcon().availableSizes().back(), QSize(512, 512));
}
