/*
 * Describes the main menu and the dock menu as data, without creating any widgets. sections gives
 * the order of menus and items, and key is asked separately for each item's shortcut. Separators
 * are ordinary items in the lists, so a reader of them must expect the same value several times in
 * one section.
 */
#include "Menus/MainMenuModel.h"

namespace zorvi::MainMenuModel {

std::vector<Section> sections(bool hasCheckForUpdates)
{
    using I = MainMenuItem;
    // The update item, when there is one, goes straight after about and before the first
    // separator, so both share a group.
    std::vector<I> app {I::about};
    if (hasCheckForUpdates)
        app.push_back(I::checkForUpdates);
    app.insert(app.end(),
        {I::separator, I::settings, I::separator, I::hide, I::hideOthers, I::showAll, I::separator, I::quit});
    return {
        {MainMenuSection::app, std::move(app)},
        {MainMenuSection::edit, {I::undo, I::redo, I::separator, I::cut, I::copy, I::paste, I::selectAll}},
        {MainMenuSection::window, {I::minimize, I::zoom, I::close, I::separator, I::bringAllToFront}},
        {MainMenuSection::help, {I::helpCenter}},
    };
}

// The fields are positional: key, shift, option. So {'h', false, true} is the primary modifier
// with option and h, while {'z', true} adds shift. No two items share a combination.
std::optional<MainMenuKey> key(MainMenuItem item)
{
    switch (item) {
    case MainMenuItem::settings:
        return MainMenuKey {','};
    case MainMenuItem::hide:
        return MainMenuKey {'h'};
    case MainMenuItem::hideOthers:
        return MainMenuKey {'h', false, true};
    case MainMenuItem::quit:
        return MainMenuKey {'q'};
    case MainMenuItem::undo:
        return MainMenuKey {'z'};
    case MainMenuItem::redo:
        return MainMenuKey {'z', true};
    case MainMenuItem::cut:
        return MainMenuKey {'x'};
    case MainMenuItem::copy:
        return MainMenuKey {'c'};
    case MainMenuItem::paste:
        return MainMenuKey {'v'};
    case MainMenuItem::selectAll:
        return MainMenuKey {'a'};
    case MainMenuItem::minimize:
        return MainMenuKey {'m'};
    case MainMenuItem::close:
        return MainMenuKey {'w'};
    // Items without a shortcut end here, as does the separator; a new item also gets none until it
    // has a case above.
    default:
        return std::nullopt;
    }
}

std::vector<DockMenuItem> dockItems()
{
    return {DockMenuItem::openZorvi, DockMenuItem::settings};
}

DockReopenTarget reopenTarget(bool setupShowing)
{
    return setupShowing ? DockReopenTarget::setup : DockReopenTarget::mainWindow;
}

} // namespace zorvi::MainMenuModel
