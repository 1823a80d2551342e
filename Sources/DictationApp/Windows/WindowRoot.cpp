/*
 * Wraps a view in a `Themed` root, sets its starting language and appearance, then connects it to
 * later changes of both. The two window functions differ only in the view they pass to `over`.
 */
#include "Windows/WindowRoot.h"

#include "Kit/Theme/AppTheme.h"
#include "Kit/Theme/Themed.h"
#include "Models/SettingsStoreObject.h"
#include "Windows/MainView.h"
#include "Windows/SettingsView.h"

namespace zorvi::app::WindowRoot {

Themed* over(QWidget* content, SettingsStoreObject& store, AppTheme* theme)
{
    const Appearance appearance = theme != nullptr ? theme->appearance() : Appearance::light;
    auto* root = new Themed({.appearance = appearance, .lang = store.store().lang()});
    root->setContent(content);
    // With `root` as context object, Qt drops the connection when the root is destroyed, so the
    // lambda cannot run on a dead root.
    QObject::connect(
        &store, &SettingsStoreObject::langChanged, root, [root, &store] { root->setLang(store.store().lang()); });
    if (theme != nullptr)
        QObject::connect(
            theme, &AppTheme::appearanceChanged, root, [root](Appearance changed) { root->setAppearance(changed); });
    return root;
}

Themed* mainWindow(SettingsStoreObject& store, AppTheme* theme)
{
    return over(new MainView(store), store, theme);
}

Themed* settingsWindow(SettingsStoreObject& store, AppTheme* theme)
{
    return over(new SettingsView(store), store, theme);
}

} // namespace zorvi::app::WindowRoot
