/*
 * Checks the built-in face pictures and how a face is painted into a frame, by looking names up
 * and by reading single pixels of a small canvas back.
 */
#include "Kit/Drawing/Illustration.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(Illustration, TheFacePicturesAreCarriedAndAMissingOneIsNone)
{
    for (const char* name : {"banner-face", "banner-face-dark"}) {
        const std::optional<QImage> picture = Illustration::image(QString::fromLatin1(name));
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->width(), picture->height()) << "square, to fill square frames without loss";
    }
    EXPECT_FALSE(Illustration::image(QStringLiteral("no-such-picture")));
    // A name with a path in it must find no picture either, even when it leads towards another
    // folder.
    EXPECT_FALSE(Illustration::image(QStringLiteral("../Fonts/OFL")));
}

TEST(Illustration, TheFaceFillsItsFrameOverItsBackground)
{
    QImage canvas(100, 60, QImage::Format_RGB32);
    canvas.fill(Qt::blue);
    QPainter painter(&canvas);
    Illustration::paintFace(painter, QRectF(10, 10, 40, 40), true);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::blue)) << "nothing outside the frame";
    // One pixel inside the frame's corner the background shows, so the frame is filled even where
    // the face does not reach.
    EXPECT_EQ(canvas.pixelColor(11, 11), Illustration::faceBackground(true));
    EXPECT_EQ(Illustration::faceBackground(false), QColor(249, 247, 245));
    EXPECT_EQ(Illustration::faceBackground(true), QColor(0, 0, 0));
}

} // namespace
} // namespace zorvi::app
