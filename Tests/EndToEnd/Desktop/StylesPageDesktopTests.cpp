// The styles page of the real `zorvi` program on a private desktop, reached
// as an assistive tool reaches it: a tone chosen on the page and an installed
// application added to a category are stored on the stand-in service and
// shown again after a restart, beside the stand-in's catalogue of applications.
#include "AppTestSupport/EventLoop.h"
#include "Desktop/AppTree.h"
#include "Desktop/PhysicalKeyboard.h"
#include "Desktop/RunningZorvi.h"
#include "Shortcuts/KeyCode.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

QJsonObject storedSettings(const RunningZorvi& app)
{
    return app.get(QStringLiteral("/v1/profile")).value(QStringLiteral("settings")).toObject();
}

// A card can be chosen, so the bridge names its action Toggle; a plain button's is Press.
bool pressOrClick(const AppTree::Element& element)
{
    return element.act("Press") || element.act("Toggle");
}

// Whether the card of that tone is shown chosen; each look finds it anew, as
// the page is built again whenever what it shows changes.
bool shownChosen(const AppTree& tree, const std::string& tone)
{
    const auto card = tree.find(tone, 500);
    return card && card->checked();
}

// Opens the tab of a category, pressed as a screen reader presses it.
void openTab(const AppTree& tree, const std::string& title)
{
    const auto tab = tree.findNamed(title, 60000, "page tab");
    ASSERT_TRUE(tab) << "the " << title << " tab";
    ASSERT_TRUE(tab->act("Press"));
    ASSERT_TRUE(waitUntil([&] {
        const auto shown = tree.findNamed(title, 500, "page tab");
        return shown && shown->selected();
    })) << "the "
        << title << " tab is selected";
}

// Once the program is ready, opens its main window on the styles page: on its
// first tab, personal messages, or on the tab titled `tab`.
void openStyles(RunningZorvi& app, const AppTree& tree, const std::string& tab = {})
{
    ASSERT_TRUE(app.ready()) << app.output();
    ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=open-zorvi")}));
    const auto styles = tree.find("Style", 60000, "push button");
    ASSERT_TRUE(styles) << "the sidebar's Style row";
    ASSERT_TRUE(styles->act("Press"));
    if (!tab.empty())
        openTab(tree, tab);
}

// An application installed for this desktop's user: its desktop entry, and
// its icon in the hicolor theme, a plain square of one colour.
void installForUser(const QString& id, const QByteArray& entry, std::optional<QColor> icon)
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    QDir().mkpath(data + QStringLiteral("/applications"));
    QFile file(data + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(entry);
    file.close();
    if (!icon)
        return;
    const QString icons = data + QStringLiteral("/icons/hicolor/48x48/apps");
    QDir().mkpath(icons);
    QImage square(48, 48, QImage::Format_RGB32);
    square.fill(*icon);
    ASSERT_TRUE(square.save(icons + QLatin1Char('/') + id + QStringLiteral(".png")));
}

// How many pixels of that colour the screen shows in the rectangle.
int shownPixels(const QRect& area, const QColor& colour)
{
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < 24)
                ++count;
        }
    return count;
}

class StylesPageOnDesktop : public ::testing::Test { };

TEST_F(StylesPageOnDesktop, AChosenToneIsStoredAndShownAgainAfterARestart)
{
    {
        RunningZorvi app;
        const AppTree tree(app.processId());
        ASSERT_NO_FATAL_FAILURE(openStyles(app, tree));
        const auto veryCasual = tree.find("Very casual", 60000);
        ASSERT_TRUE(veryCasual) << "the personal tab's tone cards; " << app.output();
        ASSERT_TRUE(pressOrClick(*veryCasual));
        EXPECT_TRUE(waitUntil([&] {
            return storedSettings(app).value(QStringLiteral("tones")).toObject().value(QStringLiteral("personal"))
                == QStringLiteral("very_casual");
        })) << app.output();
        EXPECT_TRUE(waitUntil([&] { return shownChosen(tree, "Very casual"); }));
        ASSERT_TRUE(app.terminate()) << app.output();
    }

    RunningZorvi again;
    const AppTree tree(again.processId());
    ASSERT_NO_FATAL_FAILURE(openStyles(again, tree));
    EXPECT_TRUE(waitUntil([&] { return shownChosen(tree, "Very casual"); }))
        << "the stored tone is the chosen card; " << again.output();
    EXPECT_TRUE(tree.find("Chat", 60000, "push button")) << "the stand-in's chat application is on the personal tab";
    ASSERT_TRUE(again.terminate()) << again.output();
}

// The add sheet offers the applications installed on this desktop with their
// icons (not those that keep out of lists); the one chosen is stored under
// the work messages on the stand-in by its desktop-file id and shown there by
// its name again after a restart.
TEST_F(StylesPageOnDesktop, AnInstalledApplicationIsOfferedWithItsIconAddedAndKept)
{
    const QColor magenta(255, 0, 255);
    installForUser(QStringLiteral("org.zorvi.TestNotes"),
        "[Desktop Entry]\nType=Application\nName=Zz Zorvi Notes\nIcon=org.zorvi.TestNotes\nExec=true\n", magenta);
    installForUser(QStringLiteral("org.zorvi.TestHelper"),
        "[Desktop Entry]\nType=Application\nName=Zorvi Helper\nNoDisplay=true\nExec=true\n", std::nullopt);
    PhysicalKeyboard hands;
    ASSERT_TRUE(hands.ready()) << "no XTest keyboard on the display";
    constexpr int keyUp = 103; // KEY_UP
    {
        RunningZorvi app;
        const AppTree tree(app.processId());
        ASSERT_NO_FATAL_FAILURE(openStyles(app, tree, "Work messages"));
        const auto add = tree.find("Add an app or website", 60000, "push button");
        ASSERT_TRUE(add) << app.output();
        ASSERT_TRUE(add->act("Press"));
        const auto picker = tree.findNamed("Choose an app", 60000, "push button");
        ASSERT_TRUE(picker) << "the sheet's list of installed applications; " << app.output();
        ASSERT_TRUE(picker->act("Press"));

        // The list opens with the keyboard. The bridge does not show a pop-up
        // menu's items, but the screen shows the application's icon in its row.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_TRUE(waitUntil([&] { return shownPixels(screen, magenta) >= 100; }))
            << "the installed application's icon in the list";
        // Sorted by name, it is the last entry whatever else the machine has
        // installed (a terminal named "Zutty" comes with KDE's editor): Up
        // from the top reaches it.
        waitUntil([] { return false; }, 500);
        hands.tap(keyUp);
        waitUntil([] { return false; }, 200);
        hands.tap(KeyCode::enter);
        const auto chosen = tree.findNamed("Zz Zorvi Notes", 60000, "push button");
        ASSERT_TRUE(chosen) << "the picker shows the chosen application";
        EXPECT_TRUE(waitUntil([&] { return shownPixels(chosen->extents(), magenta) >= 100; })) << "and its icon";
        const auto confirm = tree.findNamed("Add", 60000, "push button");
        ASSERT_TRUE(confirm);
        ASSERT_TRUE(confirm->act("Press"));
        EXPECT_TRUE(waitUntil([&] {
            return storedSettings(app)
                       .value(QStringLiteral("categoryOverrides"))
                       .toObject()
                       .value(QStringLiteral("app:org.zorvi.TestNotes"))
                == QStringLiteral("work");
        })) << app.output();
        EXPECT_TRUE(tree.gone("Choose an app", 10000)) << "the sheet closed";
        ASSERT_TRUE(app.terminate()) << app.output();
    }

    RunningZorvi again;
    const AppTree tree(again.processId());
    ASSERT_NO_FATAL_FAILURE(openStyles(again, tree, "Work messages"));
    EXPECT_TRUE(tree.find("Zz Zorvi Notes", 60000, "push button"))
        << "the added application, by its entry's name, on the work tab; " << again.output();
    ASSERT_TRUE(again.terminate()) << again.output();
}

} // namespace
} // namespace zorvi::test
