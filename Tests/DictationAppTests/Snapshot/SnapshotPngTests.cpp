#include "Snapshot/SnapshotPng.h"

#include <QImage>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

QImage decoded(const QByteArray& png)
{
    QImage image;
    image.loadFromData(png, "PNG");
    return image;
}

// Any PNG reader gets back exactly the pixels written: opaque ones as RGB,
// translucent ones with their alpha, in images of odd and one-pixel sizes.
TEST(SnapshotPngTest, decodesToThePixelsItWasGiven)
{
    for (const QSize size : {QSize(1, 1), QSize(7, 3), QSize(301, 17)}) {
        QImage opaque(size, QImage::Format_RGB32);
        QImage translucent(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                opaque.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
                translucent.setPixel(x, y, qRgba(x % 256, 255 - y % 256, 40, (x * 3 + y) % 256));
            }
        }
        const QImage readOpaque = decoded(SnapshotPng::encode(opaque, true));
        ASSERT_FALSE(readOpaque.isNull()) << size.width();
        EXPECT_FALSE(readOpaque.hasAlphaChannel());
        EXPECT_EQ(readOpaque.convertToFormat(QImage::Format_RGB32), opaque);

        const QImage readTranslucent = decoded(SnapshotPng::encode(translucent, false));
        ASSERT_FALSE(readTranslucent.isNull()) << size.width();
        EXPECT_EQ(readTranslucent.convertToFormat(QImage::Format_ARGB32), translucent);
    }
    EXPECT_TRUE(SnapshotPng::encode(QImage(), true).isEmpty());
}

} // namespace
} // namespace zorvi::app
