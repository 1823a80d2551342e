/*
 * Splits the store's single optional sheet between two windows with one shared test, so that a
 * given sheet comes back from at most one of the two window functions.
 */
#include "Windows/SheetFilter.h"

#include "SettingsStore/SettingsStore.h"

namespace zorvi::app::SheetFilter {

bool isAccountDeletion(const std::optional<SheetKind>& sheet)
{
    return sheet && std::holds_alternative<DeleteAccountSheet>(*sheet);
}

std::optional<SheetKind> mainWindow(const std::optional<SheetKind>& sheet)
{
    if (isAccountDeletion(sheet))
        return std::nullopt;
    return sheet;
}

std::optional<SheetKind> settingsWindow(const std::optional<SheetKind>& sheet)
{
    if (isAccountDeletion(sheet))
        return sheet;
    return std::nullopt;
}

void dismissInMainWindow(SettingsStore& store)
{
    // An absent sheet leaves nothing to clear, so the setter is not called.
    if (!store.sheet() || isAccountDeletion(store.sheet()))
        return;
    store.setSheet(std::nullopt);
}

void dismissInSettingsWindow(SettingsStore& store)
{
    if (isAccountDeletion(store.sheet()))
        store.setSheet(std::nullopt);
}

} // namespace zorvi::app::SheetFilter
