/*
 * Moves between pages, settings panels, subpanels and sheets, and keeps the theme and language
 * choices. Each change is stored and then announced with notify, and the two shown methods refresh
 * the statistics for the places that need them.
 */
#include "SettingsStore/SettingsStore.h"

#include "Settings/SignOutGate.h"
#include "Support/Defaults.h"

namespace zorvi {

std::vector<SettingsPanel> SettingsStore::settingsPanels() const
{
    std::vector<SettingsPanel> panels(allSettingsPanels.begin(), allSettingsPanels.end());
    // Only the account panel depends on accounts being enabled; the others keep their order.
    if (!m_accountsEnabled)
        std::erase(panels, SettingsPanel::account);
    return panels;
}

void SettingsStore::setPage(MainPage page)
{
    m_page = page;
    notify(StoreChange::page);
}

void SettingsStore::showPanel(SettingsPanel panel)
{
    m_route.show(panel);
    notify(StoreChange::settingsRoute);
}

void SettingsStore::mainPageShown()
{
    if (m_page == MainPage::home)
        refreshStats();
}

void SettingsStore::settingsPanelShown()
{
    if (m_route.panel == SettingsPanel::account)
        refreshStats();
}

void SettingsStore::push(const SettingsSubpanel& subpanel)
{
    m_route.push(subpanel);
    notify(StoreChange::settingsRoute);
}

void SettingsStore::pop()
{
    m_route.pop();
    notify(StoreChange::settingsRoute);
}

void SettingsStore::closeAccountSubpanels()
{
    m_route.closeAccountSubpanels();
    notify(StoreChange::settingsRoute);
}

void SettingsStore::closeBanner(std::string_view bannerKey)
{
    m_banners.close(bannerKey);
    notify(StoreChange::banners);
}

void SettingsStore::setTheme(ThemeChoice theme)
{
    m_theme = theme;
    // Kept in the local defaults, while setLanguage writes its choice as a setting.
    ThemeChoices::save(theme, *m_defaults);
    notify(StoreChange::theme);
}

void SettingsStore::setLanguage(Lang lang)
{
    // Changed before the setting is written, so the interface switches without waiting for that
    // write.
    m_lang = lang;
    notify(StoreChange::lang);
    setSetting("uiLanguage", toRawString(lang));
}

void SettingsStore::setHotkeyActive(bool active)
{
    if (active == m_hotkeyActive)
        return;
    m_hotkeyActive = active;
    notify(StoreChange::hotkeyActive);
}

void SettingsStore::openSettings(std::optional<SettingsPanel> panel)
{
    if (onOpenSettings)
        onOpenSettings(panel);
}

void SettingsStore::setSheet(std::optional<SheetKind> sheet)
{
    // Must be read before m_sheet is replaced. Going from one delete confirmation to another does
    // not end the gate, and neither does closing it while m_form.deleting is set.
    const bool wasDeleteAccount = m_sheet && std::holds_alternative<DeleteAccountSheet>(*m_sheet);
    m_sheet = std::move(sheet);
    notify(StoreChange::sheet);
    const bool isDeleteAccount = m_sheet && std::holds_alternative<DeleteAccountSheet>(*m_sheet);
    // Leaving the delete confirmation without a deletion running ends the gate's hold.
    if (wasDeleteAccount && !isDeleteAccount && !m_form.deleting && m_signOutGate)
        m_signOutGate->end();
}

} // namespace zorvi
