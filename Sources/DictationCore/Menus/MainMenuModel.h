#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorvi {

enum class MainMenuSection { app, edit, window, help };

enum class MainMenuItem {
    about,
    settings,
    checkForUpdates,
    hide,
    hideOthers,
    showAll,
    quit,
    undo,
    redo,
    cut,
    copy,
    paste,
    selectAll,
    minimize,
    zoom,
    close,
    bringAllToFront,
    helpCenter,
    separator,
};

// A key equivalent: the primary modifier (Ctrl on Linux) is always part of it.
struct MainMenuKey {
    char key {0};
    bool shift {false};
    bool option {false};

    bool operator==(const MainMenuKey&) const = default;
};

enum class DockMenuItem { openZorvi, settings };

// Where a reopen of the application leads.
enum class DockReopenTarget { mainWindow, setup };

// The main menu's layout: its menus, their items in order and the key equivalents.
namespace MainMenuModel {

struct Section {
    MainMenuSection section;
    std::vector<MainMenuItem> items;

    bool operator==(const Section&) const = default;
};

std::vector<Section> sections(bool hasCheckForUpdates);
std::optional<MainMenuKey> key(MainMenuItem item);
std::vector<DockMenuItem> dockItems();
DockReopenTarget reopenTarget(bool setupShowing);

} // namespace MainMenuModel

} // namespace zorvi
