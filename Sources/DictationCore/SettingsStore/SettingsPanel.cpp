/*
 * Gives each settings panel its title in Arabic, or in English for any other language value, as a
 * view of a string literal that the caller need not copy.
 */
#include "SettingsStore/SettingsPanel.h"

namespace zorvi {

std::string_view title(SettingsPanel panel, Lang lang)
{
    const bool arabic = lang == Lang::ar;
    switch (panel) {
    case SettingsPanel::general:
        return arabic ? "عام" : "General";
    case SettingsPanel::system:
        return arabic ? "النظام" : "System";
    case SettingsPanel::experimental:
        return arabic ? "تجريبي" : "Experimental";
    case SettingsPanel::account:
        return arabic ? "الحساب" : "Account";
    case SettingsPanel::dataPrivacy:
        return arabic ? "البيانات والخصوصية" : "Data and Privacy";
    }
    // An empty title results for a value outside the enum.
    return {};
}

} // namespace zorvi
