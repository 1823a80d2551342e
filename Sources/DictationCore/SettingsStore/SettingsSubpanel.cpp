#include "SettingsStore/SettingsSubpanel.h"

namespace zorvi {

SettingsPanel parent(const SettingsSubpanel& subpanel)
{
    return std::holds_alternative<LinkedInSubpanel>(subpanel) ? SettingsPanel::account : SettingsPanel::general;
}

bool showsAccountData(const SettingsSubpanel& subpanel)
{
    return std::holds_alternative<LinkedInSubpanel>(subpanel);
}

std::string_view title(const SettingsSubpanel& subpanel, Lang lang)
{
    const bool arabic = lang == Lang::ar;
    if (std::holds_alternative<LinkedInSubpanel>(subpanel))
        // The Latin name is isolated so that it keeps its own direction in the Arabic sentence.
        return arabic ? "أضف زورفي إلى \u2068LinkedIn\u2069" : "Add Zorvi to LinkedIn";
    if (std::holds_alternative<ShortcutsSubpanel>(subpanel))
        return arabic ? "اختصارات لوحة المفاتيح" : "Keyboard shortcuts";
    return arabic ? "الميكروفون" : "Microphone";
}

} // namespace zorvi
