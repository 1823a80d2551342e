/*
 * Checks the lists of brand pictures: their order, file names and pixel sizes, and for one tray
 * picture every pixel, by painting the same image again from BrandMark.
 */
#include "Glyphs/BrandImages.h"
#include "Glyphs/BrandMark.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace zorvi::app;

TEST(BrandImages, NamesEveryTrayVariantLookAndScale)
{
    const auto pictures = BrandImages::menuBar();
    // Four variants × two looks × three scales. The index is variant × 6 + look × 3 + scale, so 16
    // = 2 × 6 + 1 × 3 + 1 is recording-loud, dark, 2x.
    ASSERT_EQ(pictures.size(), 24u);
    EXPECT_EQ(pictures[0].fileName, QStringLiteral("menubar-idle-light@1x.png"));
    EXPECT_EQ(pictures[2].fileName, QStringLiteral("menubar-idle-light@8x.png"));
    EXPECT_EQ(pictures[3].fileName, QStringLiteral("menubar-idle-dark@1x.png"));
    EXPECT_EQ(pictures[7].fileName, QStringLiteral("menubar-recording-quiet-light@2x.png"));
    EXPECT_EQ(pictures[12].fileName, QStringLiteral("menubar-recording-loud-light@1x.png"));
    EXPECT_EQ(pictures[23].fileName, QStringLiteral("menubar-problem-dark@8x.png"));
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        // The scale changes fastest, giving sides of 18, 36 and 144 pixels.
        const int pixels = 18 * (index % 3 == 0 ? 1 : index % 3 == 1 ? 2 : 8);
        EXPECT_EQ(pictures[index].image.size(), QSize(pixels, pixels)) << pictures[index].fileName.toStdString();
    }

    // Each picture is the tray image in the look's mark colour over its panel colour.
    const auto look = BrandImages::PanelLook::dark();
    const QImage& loudDark = pictures[16].image;
    EXPECT_EQ(pictures[16].fileName, QStringLiteral("menubar-recording-loud-dark@2x.png"));
    // QImage equality also compares the format, so this one must match the picture's, as must the
    // side of 2 × 18.
    QImage expected(36, 36, QImage::Format_ARGB32_Premultiplied);
    expected.fill(look.background);
    QPainter painter(&expected);
    painter.drawImage(0, 0, BrandMark::menuBarImage(BrandMark::IconState::recording, 0.8f, look.mark, 36));
    painter.end();
    EXPECT_EQ(loudDark, expected);
    // The recording mark leaves its corners clear, so the panel colour shows there.
    EXPECT_EQ(loudDark.pixel(0, 0), look.background.rgba());
}

TEST(BrandImages, TheAppIconIsDrawnAt1024Pixels)
{
    const auto pictures = BrandImages::appIcon();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].fileName, QStringLiteral("app-icon.png"));
    EXPECT_EQ(pictures[0].image.size(), QSize(1024, 1024));
}
