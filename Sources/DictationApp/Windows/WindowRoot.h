#pragma once

class QWidget;

namespace zorvi::app {

class AppTheme;
class SettingsStoreObject;
class Themed;

// The roots of the two windows over the one store: each wraps its view in a
// window tree that takes the store's language and the theme's appearance
// (light without a theme), and follows both as they change.
namespace WindowRoot {

// The main window's root over `MainView`.
Themed* mainWindow(SettingsStoreObject& store, AppTheme* theme);
// The settings window's root over `SettingsView`.
Themed* settingsWindow(SettingsStoreObject& store, AppTheme* theme);
// Any view under such a root.
Themed* over(QWidget* content, SettingsStoreObject& store, AppTheme* theme);

} // namespace WindowRoot

} // namespace zorvi::app
