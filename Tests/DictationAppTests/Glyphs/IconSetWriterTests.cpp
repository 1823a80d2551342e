/*
 * Runs the icon writer on temporary folders and reads back what lands on disk, along with the
 * result's list of written names and its first error. One file that fails does not stop the rest,
 * while a folder that cannot be made means nothing is written. The last test runs the command on
 * top and ties its exit codes to those outcomes: 0 for a full set, 1 for an incomplete one and 2
 * for a missing target.
 */
#include "Glyphs/BrandMark.h"
#include "Glyphs/MakeIcon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace zorvi::app;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file fails a comparison with
// non-empty text instead of stopping the test.
QByteArray iconSetFileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(IconSetWriter, WritesTheNamedSizesAndTheDesktopsSizes)
{
    QTemporaryDir temporary;
    // Neither "new" nor the folder inside it exists yet, so the writer has to create both levels.
    const QString folder = temporary.filePath(QStringLiteral("new/Zorvi.iconset"));
    const IconSetWrite result = BrandMark::writeIconset(folder);
    EXPECT_TRUE(result.complete()) << result.firstError.value_or(QString()).toStdString();

    const std::vector<std::pair<QString, int>> expected {{"icon_16x16.png", 16}, {"icon_16x16@2x.png", 32},
        {"icon_32x32.png", 32}, {"icon_32x32@2x.png", 64}, {"icon_128x128.png", 128}, {"icon_128x128@2x.png", 256},
        {"icon_256x256.png", 256}, {"icon_256x256@2x.png", 512}, {"icon_512x512.png", 512},
        {"icon_512x512@2x.png", 1024}, {"hicolor/16x16/apps/zorvi.png", 16}, {"hicolor/22x22/apps/zorvi.png", 22},
        {"hicolor/24x24/apps/zorvi.png", 24}, {"hicolor/32x32/apps/zorvi.png", 32},
        {"hicolor/48x48/apps/zorvi.png", 48}, {"hicolor/64x64/apps/zorvi.png", 64},
        {"hicolor/128x128/apps/zorvi.png", 128}, {"hicolor/256x256/apps/zorvi.png", 256},
        {"hicolor/512x512/apps/zorvi.png", 512}};
    QStringList names;
    for (const auto& [name, pixels] : expected) {
        names.append(name);
        // A missing or undecodable file loads as a null image of size 0 by 0, so the size check
        // below catches that too.
        const QImage image(QDir(folder).filePath(name), "PNG");
        EXPECT_EQ(image.size(), QSize(pixels, pixels)) << name.toStdString();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << name.toStdString();
    }
    // The tray's one-colour icon, which the panel recolours.
    const QString symbolic = QStringLiteral("hicolor/symbolic/apps/zorvi-symbolic.svg");
    names.append(symbolic);
    EXPECT_EQ(iconSetFileText(QDir(folder).filePath(symbolic)), BrandMark::symbolicIconSvg());
    // The 19 PNG names and the one SVG make the 20 files that the command reports further down.
    EXPECT_EQ(result.written, names);
}

TEST(IconSetWriter, ReplacesItsOwnFilesAndLeavesOthersAlone)
{
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    QFile stale(folder.filePath(QStringLiteral("icon_16x16.png")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // Three bytes of text are no PNG, so the 16 by 16 check below can pass only if this file was
    // overwritten.
    stale.write("old");
    stale.close();
    QFile other(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep");
    other.close();

    EXPECT_TRUE(BrandMark::writeIconset(folder.path()).complete());
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("icon_16x16.png")), "PNG").size(), QSize(16, 16));
    EXPECT_EQ(iconSetFileText(folder.filePath(QStringLiteral("notes.txt"))), QByteArray("keep"));
}

TEST(IconSetWriter, ReportsEveryFileItCouldNotWrite)
{
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    // A folder where one icon should go: that file fails, the others are written.
    ASSERT_TRUE(folder.mkpath(QStringLiteral("icon_32x32.png/inside")));
    const IconSetWrite partial = BrandMark::writeIconset(folder.path());
    EXPECT_FALSE(partial.complete());
    ASSERT_TRUE(partial.firstError.has_value());
    EXPECT_TRUE(partial.firstError->contains(QStringLiteral("icon_32x32.png"))) << partial.firstError->toStdString();
    // Exactly one name is blocked, so the written list is one short of the full set. The cast
    // keeps the subtraction and the comparison signed, like Qt's sizes.
    EXPECT_EQ(partial.written.size(), static_cast<qsizetype>(BrandMark::iconSetFiles().size()) - 1);
    EXPECT_FALSE(partial.written.contains(QStringLiteral("icon_32x32.png")));
    // This file comes right after the blocked one in the writing order, so its presence shows that
    // the writer went on after the failure.
    EXPECT_TRUE(partial.written.contains(QStringLiteral("icon_32x32@2x.png")));

    // A folder that cannot be made (its parent is a file): nothing is written.
    QFile file(folder.filePath(QStringLiteral("plain-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const IconSetWrite none = BrandMark::writeIconset(folder.filePath(QStringLiteral("plain-file/icons")));
    EXPECT_TRUE(none.written.isEmpty());
    ASSERT_TRUE(none.firstError.has_value());
    EXPECT_TRUE(none.firstError->startsWith(QStringLiteral("cannot create the folder")));
}

TEST(MakeIcon, ExitsNonZeroUnlessEveryFileWasWritten)
{
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    // The streams live only for the length of one call, so their text is complete in the strings
    // when the caller looks. They append to the strings, which is why the test clears them between
    // runs.
    const auto run = [](const QString& target, QString& out, QString& err) {
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        return MakeIcon::run(target, outStream, errStream);
    };

    QString out;
    QString err;
    EXPECT_EQ(run(folder.filePath(QStringLiteral("icons")), out, err), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("wrote 20 of 20 icon files"))) << out.toStdString();
    EXPECT_TRUE(err.isEmpty());

    QFile file(folder.filePath(QStringLiteral("plain-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    out.clear();
    EXPECT_EQ(run(folder.filePath(QStringLiteral("plain-file/icons")), out, err), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("wrote 0 of 20"))) << out.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("cannot create the folder"))) << err.toStdString();

    err.clear();
    // An empty target is a usage error with its own code, and the message names the option that
    // was left without a value.
    EXPECT_EQ(run(QString(), out, err), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("--make-icon"))) << err.toStdString();
}
