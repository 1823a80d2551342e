#pragma once

#include "SettingsStore/SheetKind.h"

#include <optional>

namespace zorvi {
class SettingsStore;
}

namespace zorvi::app {

// Which of the store's sheets each window presents, and how dismissing it
// reaches the store. The account deletion sheet belongs to the settings
// window, every other sheet to the main window; a window never shows, nor
// clears, the other window's sheet. Dismissing goes through the store's
// setter, so that its change observer runs.
namespace SheetFilter {

std::optional<SheetKind> mainWindow(const std::optional<SheetKind>& sheet);
std::optional<SheetKind> settingsWindow(const std::optional<SheetKind>& sheet);

// The main window's sheet was dismissed: clears the store's sheet unless it is
// the account deletion sheet.
void dismissInMainWindow(SettingsStore& store);
// The settings window's sheet was dismissed: clears the store's sheet only
// while it is the account deletion sheet.
void dismissInSettingsWindow(SettingsStore& store);

bool isAccountDeletion(const std::optional<SheetKind>& sheet);

} // namespace SheetFilter

} // namespace zorvi::app
