/*
 * Checks how fonts are registered from a folder and how natural line heights are cached.
 * Registration is judged both by the result it returns and by the diagnostic line it writes, using
 * real font files, a missing folder and a temporary folder filled step by step. Registered fonts
 * and measured sizes belong to the whole process, so the expectations allow for what other tests
 * have already done.
 */
#include "Kit/Text/ExactFont.h"
#include "Kit/Text/FontLoader.h"
#include "Support/CapturedDiagnostics.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(FontLoaderTests, RegistersTheBundledReadexProAndSaysSo)
{
    CapturedDiagnostics diagnostics;
    const FontRegistration found
        = FontLoader::registerFonts(QStringLiteral(ZORVI_FONTS_DIR), diagnostics.diagnostics());
    EXPECT_EQ(found, (FontRegistration {.filesFound = 4, .readexProAvailable = true}));
    EXPECT_EQ(diagnostics.texts(), (std::vector<std::string> {"fonts registered: 4, Readex Pro available=true"}));
    // The list comparison also fixes the order, from lightest to boldest, one style for each of
    // the four files.
    EXPECT_EQ(QFontDatabase::styles(QStringLiteral("Readex Pro")),
        (QStringList {
            QStringLiteral("Regular"), QStringLiteral("Medium"), QStringLiteral("SemiBold"), QStringLiteral("Bold")}));
}

TEST(FontLoaderTests, AMissingOrEmptyFolderFindsNothingAndABadFileIsPassedOver)
{
    // Shared by the three calls below, so its texts line up with them: missing folder, empty
    // folder, folder with a broken font.
    CapturedDiagnostics diagnostics;
    EXPECT_EQ(FontLoader::registerFonts(QStringLiteral("/nonexistent/Fonts"), diagnostics.diagnostics()).filesFound, 0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(FontLoader::registerFonts(folder.path(), diagnostics.diagnostics()).filesFound, 0);
    QFile broken(folder.filePath(QStringLiteral("Broken.ttf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font");
    broken.close();
    QFile other(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // The count goes by candidate font files, not by successful loads: Broken.ttf is counted
    // despite its content, notes.txt is not.
    EXPECT_EQ(FontLoader::registerFonts(folder.path(), diagnostics.diagnostics()).filesFound, 1);
    ASSERT_EQ(diagnostics.texts().size(), 3u);
    // The comparison stops before the availability value, because an earlier test in the same
    // process may have registered Readex Pro.
    EXPECT_TRUE(diagnostics.texts()[0].starts_with("fonts registered: 0, Readex Pro available="));
    EXPECT_TRUE(diagnostics.texts()[2].starts_with("fonts registered: 1, Readex Pro available="));
}

TEST(FontLoaderTests, TheNaturalLineOfASizeIsMeasuredOnce)
{
    FontLoader::registerBundledFonts(Diagnostics::silent());
    // Sizes no view draws: the cache is the process's, and other tests of
    // this program may have measured the usual sizes already.
    const std::size_t before = ExactFont::measuredSizes();
    const double line = ExactFont::naturalLine(13.375);
    EXPECT_EQ(ExactFont::measuredSizes(), before + 1);
    // Asking again must return the same height without adding a cache entry; a new size, as below,
    // adds exactly one.
    EXPECT_EQ(ExactFont::naturalLine(13.375), line);
    EXPECT_EQ(ExactFont::measuredSizes(), before + 1);
    ExactFont::naturalLine(15.625);
    EXPECT_EQ(ExactFont::measuredSizes(), before + 2);
    // Readex Pro's natural line is 1.25 times its size.
    EXPECT_DOUBLE_EQ(ExactFont::naturalLine(14), 17.5);
}

} // namespace
} // namespace zorvi::app
