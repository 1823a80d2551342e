/*
 * Covers two parts of the desktop shell: the menus, and giving the keyboard focus back to the
 * window that had it before. The menu tests build or attach a real QMenuBar, find items by
 * position and object name, and trigger them to see which callback runs. The focus tests put
 * FocusHandBack on a scripted desktop whose answers come from fixture fields; scheduled work waits
 * in a list until the test runs it, so no real time passes. The last test asks Qt about real
 * windows instead.
 */
#include "Shell/FocusHandBack.h"
#include "Tray/MainMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <gmock/gmock.h>

#include <set>

namespace zorvi::app {
namespace {

using ::testing::ElementsAre;

// Uses object names rather than texts, so the expected lists hold in any language. Separators show
// up as "-", which makes their positions part of the comparison.
std::vector<std::string> mainMenuNames(const QMenu* menu)
{
    std::vector<std::string> names;
    for (const QAction* action : menu->actions())
        names.push_back(action->isSeparator() ? "-" : action->objectName().toStdString());
    return names;
}

TEST(MainMenuTest, menuBarHasFourMenusWithoutTheItemsLinuxLacks)
{
    MainMenu menu;
    auto built = menu.build();
    const auto menus = built.bar->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Zorvi"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("Edit"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("Window"));
    EXPECT_EQ(menus[3]->text(), QStringLiteral("Help"));
    EXPECT_THAT(mainMenuNames(menus[0]->menu()), ElementsAre("about", "-", "settings", "-", "hide", "-", "quit"));
    EXPECT_EQ(built.window, menus[2]->menu());
    EXPECT_EQ(built.help, menus[3]->menu());
    EXPECT_THAT(mainMenuNames(built.window), ElementsAre("minimize", "zoom", "close", "-", "bringAllToFront"));
    // Separators count as actions too: about is 0, the separator 1, settings 2.
    EXPECT_EQ(menus[0]->menu()->actions()[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    EXPECT_EQ(menus[1]->menu()->actions()[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));

    // The item depends on the callback being set and appears in a menu built afterwards, so the
    // menu is built a second time.
    menu.setOnCheckForUpdates([] {});
    auto withCheck = menu.build();
    EXPECT_THAT(mainMenuNames(withCheck.bar->actions()[0]->menu()),
        ElementsAre("about", "checkForUpdates", "-", "settings", "-", "hide", "-", "quit"));
    EXPECT_EQ(withCheck.bar->actions()[0]->menu()->actions()[1]->text(), QStringLiteral("Check for Updates…"));
}

TEST(MainMenuTest, arabicLaysOutRightToLeftAndTheSameLanguageDoesNotReinstall)
{
    QWidget window;
    // The layout belongs to the window, which deletes it; the menu is attached to a window that
    // already has one.
    new QVBoxLayout(&window);
    MainMenu menu;
    menu.attach(&window);
    // The count is taken after attaching, so the checks measure only what setLang adds: nothing
    // for English, which is already the language, and one for Arabic.
    const int installs = menu.installs();
    menu.setLang(Lang::en);
    EXPECT_EQ(menu.installs(), installs);
    menu.setLang(Lang::ar);
    EXPECT_EQ(menu.installs(), installs + 1);
    // Fetched after the language change, because that installs the bar anew.
    QMenuBar* bar = menu.installed();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), &window);
    EXPECT_EQ(bar->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("Zorvi")) << "the application menu keeps its name";
    EXPECT_EQ(bar->actions()[1]->text(), QString::fromUtf8("تعديل"));
    // The direction is checked on each menu as well as on the bar, since each is a widget of its
    // own.
    for (QAction* section : bar->actions())
        EXPECT_EQ(section->menu()->layoutDirection(), Qt::RightToLeft);

    auto dock = menu.dockMenu();
    EXPECT_EQ(dock->layoutDirection(), Qt::RightToLeft);
    EXPECT_THAT(mainMenuNames(dock.get()), ElementsAre("openZorvi", "settings"));
    EXPECT_EQ(dock->actions()[0]->text(), QString::fromUtf8("افتح زورفي"));
}

TEST(MainMenuTest, ownItemsReachTheirCallbacksAndHelpOpensTheLanguagesPage)
{
    MainMenu menu;
    std::vector<std::string> chosen;
    std::vector<QUrl> opened;
    menu.onSettings = [&chosen] { chosen.push_back("settings"); };
    menu.onOpenZorvi = [&chosen] { chosen.push_back("open"); };
    menu.onAbout = [&chosen] { chosen.push_back("about"); };
    menu.openUrl = [&opened](const QUrl& url) { opened.push_back(url); };
    auto built = menu.build();
    // No update callback is set here, so the positions are about 0, separator 1, settings 2; with
    // one set, they would shift by one.
    built.bar->actions()[0]->menu()->actions()[0]->trigger();
    built.bar->actions()[0]->menu()->actions()[2]->trigger();
    built.help->actions()[0]->trigger();
    auto dock = menu.dockMenu();
    dock->actions()[0]->trigger();
    dock->actions()[1]->trigger();
    // "settings" comes twice because the menu bar and the dock menu share one callback. The list
    // is in the order of triggering.
    EXPECT_THAT(chosen, ElementsAre("about", "settings", "open", "settings"));
    // No language was set, so the address carries the default, "en".
    EXPECT_THAT(opened, ElementsAre(QUrl(QStringLiteral("https://zorvi.app/en/help/"))));
}

// The hand-back over a scripted desktop: which window is active, and whose.
class FocusHandBackTest : public testing::Test {
protected:
    // The functions capture the fixture and read its fields when called, so a test can change the
    // desktop after handBack was built. ownPid is the exception: it is fixed at 100, and a test
    // plays one of our own windows by setting activePid to 100.
    FocusHandBack::Desktop desktop()
    {
        return FocusHandBack::Desktop {
            .activeWindow = [this]() -> std::optional<std::pair<std::uint64_t, std::optional<long>>> {
                if (activeWindow == 0)
                    return std::nullopt;
                // 0: the window has no owner on it.
                return std::pair {activeWindow, activePid == 0 ? std::nullopt : std::optional<long>(activePid)};
            },
            .activate =
                [this](std::uint64_t window) {
                    // Only noted, and always reported as a success; no real window is touched.
                    activated.push_back(window);
                    return true;
                },
            .isActive = [this] { return appActive; },
            .hasFocusWindow = [this] { return focusWindow; },
            .isOwnWindow = [this](std::uint64_t window) { return ownWindows.contains(window); },
            .after
            = [this](Seconds delay, std::function<void()> work) { scheduled.emplace_back(delay, std::move(work)); },
            .ownPid = 100,
        };
    }

    void runScheduled()
    {
        // The list is moved out first, so work that schedules more work adds to the emptied member
        // and not to the list being walked. Such new work waits for the next call. The delays are
        // ignored.
        auto work = std::move(scheduled);
        scheduled.clear();
        for (auto& [delay, action] : work)
            action();
    }

    std::uint64_t activeWindow {0};
    long activePid {0};
    bool appActive {true};
    bool focusWindow {false};
    std::set<std::uint64_t> ownWindows;
    std::vector<std::uint64_t> activated;
    std::vector<std::pair<Seconds, std::function<void()>>> scheduled;
    // Must stay last: it is then built after the fields its functions read, and destroyed before
    // them.
    FocusHandBack handBack {desktop()};
};

TEST_F(FocusHandBackTest, givesTheFocusBackToTheLastForeignWindowOnlyWhenNoWindowOfOursCanTakeIt)
{
    // Process 42 is not ours (100), so this window is remembered. The next one belongs to process
    // 100 and must leave the remembered window as it is.
    activeWindow = 0x400001;
    activePid = 42;
    handBack.remember();
    activeWindow = 0x600001;
    activePid = 100;
    handBack.remember();
    EXPECT_EQ(handBack.remembered(), 0x400001U) << "our own windows are never handed back to";

    // appActive is still true and focusWindow false: we are in front with nothing that can take
    // the focus, the one case of the three here in which the window is activated.
    handBack.checkSoon(Seconds(1));
    ASSERT_EQ(scheduled.size(), 1U);
    EXPECT_EQ(scheduled.front().first, Seconds(1));
    runScheduled();
    EXPECT_THAT(activated, ElementsAre(0x400001U));

    // Now a window of ours can take the focus, so the check must do nothing. After that the focus
    // window is gone but appActive is false, and again nothing may be sent; the count stays at 1
    // through both.
    focusWindow = true;
    handBack.checkSoon(Seconds(0.2));
    runScheduled();
    appActive = false;
    focusWindow = false;
    handBack.checkSoon(Seconds(0.2));
    runScheduled();
    EXPECT_EQ(activated.size(), 1U) << "a visible focusable window, or another application in front, keeps the focus";
}

// The desktop may still name the window of a program that has closed as the
// active one, with no owner to read; X gives its id to the next program's
// windows, so it may become ours.
TEST_F(FocusHandBackTest, aWindowWhoseIdBecameOursIsNeverHandedBackTo)
{
    activeWindow = 0x800017;
    // A process of 0 makes the desktop answer no owner, so comparing process ids cannot tell whose
    // window this is.
    activePid = 0;
    handBack.remember();
    ASSERT_EQ(handBack.remembered(), 0x800017U) << "an ownerless window of another program";
    // From here the id counts as ours. Both the direct call and the scheduled check must refuse
    // it, and the remembered id is dropped.
    ownWindows.insert(0x800017);
    EXPECT_FALSE(handBack.handBack());
    handBack.checkSoon(Seconds(1));
    runScheduled();
    EXPECT_TRUE(activated.empty()) << "our own window is not brought forward in the name of handing back";
    EXPECT_FALSE(handBack.remembered());

    // The window is still active and still without an owner, so only the question whether it is
    // our own can keep it from being remembered.
    handBack.remember();
    EXPECT_FALSE(handBack.remembered()) << "nor remembered while it is ours";
}

TEST_F(FocusHandBackTest, withoutAnyForeignWindowKnownNothingIsSent)
{
    // remember() was never called, so there is no target, although the fixture's defaults would
    // otherwise call for handing back.
    handBack.checkSoon(Seconds(1));
    runScheduled();
    EXPECT_TRUE(activated.empty());
    EXPECT_FALSE(handBack.handBack());
}

TEST(FocusHandBackWindowsTest, onlyVisibleFocusableWindowsCount)
{
    // Looks at the application's real windows, so it holds only while no other test has left a
    // visible, focusable window behind.
    EXPECT_FALSE(FocusHandBack::hasFocusWindow());
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    panel.show();
    EXPECT_FALSE(FocusHandBack::hasFocusWindow()) << "a panel that never takes the focus does not count";
    QWidget window;
    window.show();
    EXPECT_TRUE(FocusHandBack::hasFocusWindow());
    // The panel is still showing at this point, so the answer must turn false with it on screen.
    window.hide();
    EXPECT_FALSE(FocusHandBack::hasFocusWindow());
}

} // namespace
} // namespace zorvi::app
