/*
 * Runs the file writer against a real temporary folder and the link opener against addresses it
 * must refuse. `write` is called directly with a path, so each result can be compared with what is
 * on disk.
 */
#include "Adapters/Share/DesktopLinkOpener.h"
#include "Adapters/Share/SaveFileDialog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(SaveFileDialog, WritesTheWholeFileInPlaceOfAnEarlierOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("zorvi-words-2025-05.png"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an older and longer picture");
    }
    // The new content is shorter than the old, so any bytes left over from the earlier file would
    // show in the read below.
    EXPECT_EQ(SaveFileDialog::write(path, bytesOf("png")), SaveFilePort::Result::saved);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("png"));
}

TEST(SaveFileDialog, AFolderThatIsGoneFailsWithoutAFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("missing/picture.png"));
    EXPECT_EQ(SaveFileDialog::write(path, bytesOf("png")), SaveFilePort::Result::failed);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(SaveFileDialog::startFolder().isEmpty());
}

TEST(DesktopLinkOpener, OnlyWebAddressesGoToTheBrowser)
{
    DesktopLinkOpener opener;
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    // A web scheme alone is not enough: without a host the address is refused too.
    EXPECT_FALSE(opener.open("https://"));
    EXPECT_FALSE(opener.open("not an address"));
}

} // namespace
} // namespace zorvi::app
