/*
 * Tests application icons at two levels. The fixture drives AppIcons with a counting lookup and an
 * executor that runs work at once, to check what is remembered and when answers appear. The
 * AppIconFiles tests build a small data folder on disk and follow an id or window class through
 * its desktop entry to an icon file; the last one also goes through the real desktop lookup, with
 * the session's data folders redirected by environment variables.
 */
#include "Adapters/History/AppIcons.h"

#include "Platform/System/AppIconFiles.h"
#include "Platform/System/DesktopEntries.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using app::AppIcons;

// Lookups that count what they were asked, run at once on this thread.
class AppIconsTest : public testing::Test {
protected:
    // The lookup writes to `asked`, which is constructed after `icons`, so it may run only once
    // the fixture is complete.
    AppIcons icons {[this](const std::string& id) {
                        asked.push_back(id);
                        if (id == "org.example.Found")
                            return AppIcons::Answer {.image = QImage(8, 8, QImage::Format_ARGB32), .themeIcon = {}};
                        return AppIcons::Answer {};
                    },
        [](std::function<void()> work) { work(); }};
    std::vector<std::string> asked;
};

TEST_F(AppIconsTest, AnIdIsLookedUpOnceWhetherFoundOrMissing)
{
    QSignalSpy found(&icons, &AppIcons::found);
    // The lookup itself runs at once here, yet its answer is expected only after events are
    // processed; that gap lets the second call test that a pending id is not asked again.
    EXPECT_FALSE(icons.icon("org.example.Found")) << "not known before the answer";
    EXPECT_FALSE(icons.icon("org.example.Found")) << "and asked only once meanwhile";
    QApplication::processEvents();
    EXPECT_TRUE(icons.icon("org.example.Found"));
    EXPECT_EQ(found.count(), 1);

    EXPECT_FALSE(icons.icon("org.example.Missing"));
    QApplication::processEvents();
    // An empty answer must be remembered too: with the call above, six requests for the missing id
    // leave one entry in `asked`.
    for (int redraw = 0; redraw < 5; ++redraw)
        EXPECT_FALSE(icons.icon("org.example.Missing"));
    EXPECT_EQ(asked, (std::vector<std::string> {"org.example.Found", "org.example.Missing"}));
    EXPECT_EQ(icons.lookups(), 2);
}

TEST_F(AppIconsTest, IdsThatDifferInCaseAreSeparateLookups)
{
    icons.icon("org.example.Found");
    icons.icon("org.example.found");
    QApplication::processEvents();
    EXPECT_TRUE(icons.icon("org.example.Found"));
    // The lookup knows just the capitalised spelling. If ids were folded to one case, this call
    // would find the other id's icon and `asked` would hold one entry.
    EXPECT_FALSE(icons.icon("org.example.found"));
    EXPECT_EQ(asked.size(), 2U);
}

// The desktop's lookup over a data folder of its own: desktop entry, theme, pixmaps.
TEST(AppIconFiles, FollowTheEntrysIconIntoTheThemeThenThePixmaps)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString root = data.path();
    // Creates the parent folders first, since opening a file for writing does not. The file closes
    // when the lambda returns, so its bytes are on disk before any lookup. A failed assertion here
    // leaves only the lambda, not the test.
    const auto write = [&](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(root + path).path());
        QFile file(root + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // The three entries cover an icon found in a theme, an icon found only among the pixmaps, and
    // no Icon key at all.
    write("/applications/org.example.Editor.desktop", "[Desktop Entry]\nName=Editor\nIcon=example-editor\n");
    write("/applications/org.example.Loose.desktop", "[Desktop Entry]\nIcon=loose-icon\n");
    write("/applications/org.example.Bare.desktop", "[Desktop Entry]\nName=Bare\n");
    // Custom holds no icons of its own, so a search that starts there has to go on to hicolor.
    write("/icons/Custom/index.theme", "[Icon Theme]\nName=Custom\nInherits=hicolor\n");
    // Both sizes exist, and the 48x48 one is expected below, so the choice between sizes is tested
    // as well.
    write("/icons/hicolor/48x48/apps/example-editor.png", "png");
    write("/icons/hicolor/16x16/apps/example-editor.png", "png");
    write("/pixmaps/loose-icon.png", "png");

    AppIconFiles::Places places;
    places.applications = {(root + "/applications").toStdString()};
    places.iconBases = {(root + "/icons").toStdString()};
    places.themes = {"Custom", "hicolor"};
    places.pixmaps = {(root + "/pixmaps").toStdString()};

    const auto entry = AppIconFiles::desktopFile("org.example.Editor", places);
    ASSERT_TRUE(entry);
    EXPECT_EQ(AppIconFiles::iconName(*entry), "example-editor");
    EXPECT_EQ(AppIconFiles::iconFile("example-editor", places),
        root.toStdString() + "/icons/hicolor/48x48/apps/example-editor.png");
    EXPECT_EQ(AppIconFiles::iconFile("loose-icon", places), root.toStdString() + "/pixmaps/loose-icon.png");
    EXPECT_FALSE(AppIconFiles::iconName(*AppIconFiles::desktopFile("org.example.Bare", places)));
    EXPECT_FALSE(AppIconFiles::desktopFile("org.example.Absent", places));
    // The path would lead back to the Editor entry that does exist, so the refusal cannot be put
    // down to a missing file. The same holds for the pixmap below.
    EXPECT_FALSE(AppIconFiles::desktopFile("../applications/org.example.Editor", places)) << "an id is no path";
    EXPECT_FALSE(AppIconFiles::iconFile("../pixmaps/loose-icon", places));
}

// A history row names an application by its window class when no entry had
// its id ("Mousepad"): the entry that claims the class leads to its themed icon.
TEST(AppIconFiles, AWindowClassFindsItsIconThroughItsApplicationsEntry)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString root = data.path();
    QDir().mkpath(root + "/applications");
    QFile entry(root + "/applications/org.xfce.mousepad.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Mousepad\nExec=mousepad %U\nIcon=org.xfce.mousepad\n");
    // `entry` stays in scope, so it is closed here to flush its buffered bytes before the lookup
    // reads the file.
    entry.close();
    QDir().mkpath(root + "/icons/hicolor/48x48/apps");
    // A real image is needed here, as the lookup returns decoded pixels and one of them is
    // checked.
    QImage drawn(48, 48, QImage::Format_ARGB32);
    drawn.fill(Qt::red);
    ASSERT_TRUE(drawn.save(root + "/icons/hicolor/48x48/apps/org.xfce.mousepad.png"));

    // An unset variable is kept as nullopt, apart from one set to an empty value, so that each can
    // be put back as it was.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_DATA_DIRS"})
        saved.emplace_back(
            variable, qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt);
    qputenv("XDG_DATA_HOME", QFile::encodeName(root));
    // Names a folder that was never created, which keeps the machine's installed applications out
    // of the result.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root + "/none"));
    const auto entries = std::make_shared<const DesktopEntries>(DesktopEntries::sessionFolders());
    const AppIcons::Lookup lookup = AppIcons::desktopLookup([entries] { return entries; });
    const AppIcons::Answer byClass = lookup("Mousepad");
    const AppIcons::Answer byId = lookup("org.xfce.mousepad");
    const AppIcons::Answer unknown = lookup("Chromium");
    // The variables are restored before the assertions: a failing ASSERT returns at once and would
    // leave them changed for later tests in the process.
    for (const auto& [variable, value] : saved) {
        if (value)
            qputenv(variable, *value);
        else
            qunsetenv(variable);
    }

    ASSERT_TRUE(byClass.image);
    EXPECT_EQ(byClass.image->pixelColor(10, 10), QColor(Qt::red));
    ASSERT_TRUE(byId.image);
    EXPECT_FALSE(unknown.image);
}

} // namespace
} // namespace zorvi::test
