/*
 * Builds the indicator's context menu from a set of callbacks and checks its titles, direction,
 * look and what its entries run. The first test fills in all the callbacks, triggers the entries
 * and compares the recorded calls with the order of the menu. The second passes no callbacks, so
 * the entries must still exist and do nothing when triggered. Menus are never opened: actions are
 * triggered directly.
 */
#include "IndicatorPanel/Panel/IndicatorContextMenu.h"

#include "Kit/Controls/MenuStyle.h"
#include "Kit/Theme/Palette.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

namespace zorvi::app {
namespace {

// Separators become "-", so one list comparison covers the titles, their order and their grouping.
QStringList indicatorMenuTitles(const QMenu& menu)
{
    QStringList titles;
    for (const QAction* action : menu.actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

TEST(IndicatorContextMenuTest, itemsRunTheirActionsAndTheMicrophonesChooseByName)
{
    std::vector<std::string> ran;
    std::vector<std::optional<std::string>> chosen;
    // The returned closure keeps its own copy of the name, because the argument is gone once note
    // returns. It refers to ran, which must therefore outlive the menu.
    const auto note = [&](std::string what) { return [&ran, what] { ran.push_back(what); }; };
    MicPickerOptions options;
    options.autoDetectSelected = false;
    options.physical = {MicPickerRow {.name = "USB Headset", .selected = true}};
    // The caller owns the menu that make returns, so it is held in a unique_ptr.
    const std::unique_ptr<QMenu> menu(IndicatorContextMenu::make(Lang::en, Appearance::light,
        IndicatorContextMenu::Actions {
            .microphoneOptions = [&] { return options; },
            .chooseMicrophone = [&](const std::optional<std::string>& name) { chosen.push_back(name); },
            .pasteLast = note("paste"),
            .openHistory = note("history"),
            .openSettings = note("settings"),
            .hideForAnHour = note("hide"),
        }));
    EXPECT_EQ(menu->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(indicatorMenuTitles(*menu),
        (QStringList {
            "Microphone", "-", "Paste last transcript", "Transcript history", "-", "Settings", "Hide for 1 hour"}));
    // Separators and the submenu entry are skipped, which leaves exactly the four plain actions.
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && !action->menu())
            action->trigger();
    EXPECT_EQ(ran, (std::vector<std::string> {"paste", "history", "settings", "hide"}));

    QMenu* microphones = menu->actions().front()->menu();
    ASSERT_NE(microphones, nullptr);
    const QList<QAction*> rows = microphones->actions();
    // Only the first and last rows are looked at, so others may stand between them.
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows.front()->text(), "Auto-detect");
    EXPECT_FALSE(rows.front()->isChecked());
    EXPECT_EQ(rows.back()->text(), "USB Headset");
    EXPECT_TRUE(rows.back()->isChecked());
    rows.back()->trigger();
    rows.front()->trigger();
    // Auto-detect is reported as an empty optional, a microphone by its name.
    EXPECT_EQ(chosen, (std::vector<std::optional<std::string>> {"USB Headset", std::nullopt}));
}

TEST(IndicatorContextMenuTest, arabicRunsRightToLeftAndNoSourceMeansNoMicrophoneSubmenu)
{
    const std::unique_ptr<QMenu> menu(
        IndicatorContextMenu::make(Lang::ar, Appearance::dark, IndicatorContextMenu::Actions {}));
    EXPECT_EQ(menu->layoutDirection(), Qt::RightToLeft);
    // Drawn in the application's look and appearance, as the tray's and the main window's menus are.
    const auto* style = qobject_cast<const MenuStyle*>(menu->style());
    // The cast gives null for a style of another class, so this also checks which style the menu
    // uses.
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->appearance(), Appearance::dark);
    EXPECT_EQ(menu->palette().color(QPalette::Window), Palette::of(Appearance::dark).window);
    ASSERT_FALSE(menu->actions().isEmpty());
    // The microphone entry is still first, only without a submenu.
    EXPECT_EQ(menu->actions().front()->menu(), nullptr);
    EXPECT_NE(menu->actions().front()->text(), QStringLiteral("Microphone")) << "titled in Arabic";
    for (QAction* action : menu->actions())
        action->trigger(); // no action set: nothing runs, nothing breaks
}

} // namespace
} // namespace zorvi::app
