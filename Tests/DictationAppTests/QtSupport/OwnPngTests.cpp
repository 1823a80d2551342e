#include "QtSupport/OwnPng.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// Only a PNG is read: with detection off, another format under a .png name
// is refused rather than handed to a plugin.
TEST(OwnPngTest, readsAPngAndNothingElse)
{
    QTemporaryDir folder;
    QImage drawn(6, 4, QImage::Format_ARGB32);
    drawn.fill(QColor(10, 120, 200, 128));
    const QString png = folder.filePath(QStringLiteral("frame.png"));
    ASSERT_TRUE(drawn.save(png, "PNG"));
    const QImage read = OwnPng::read(png);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), drawn);

    const QString bitmap = folder.filePath(QStringLiteral("bitmap.png"));
    ASSERT_TRUE(drawn.save(bitmap, "BMP"));
    EXPECT_TRUE(OwnPng::read(bitmap).isNull());
    EXPECT_TRUE(OwnPng::read(folder.filePath(QStringLiteral("missing.png"))).isNull());
}

} // namespace
} // namespace zorvi::app
