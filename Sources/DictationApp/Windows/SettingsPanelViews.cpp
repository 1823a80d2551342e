#include "Windows/SettingsPanelViews.h"

#include "MainPages/Account/AccountPage.h"
#include "MainPages/Account/LinkedInPanel.h"
#include "Models/AccountPanelModel.h"
#include "Models/DataPrivacyPanelModel.h"
#include "Models/DevicePanelModel.h"
#include "Models/GeneralPanelModel.h"
#include "Models/MicrophonePanelModel.h"
#include "Models/PageModels.h"
#include "Models/ShortcutsPanelModel.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/DataPrivacy/DataPrivacyPanel.h"
#include "SettingsPanels/General/GeneralPanel.h"
#include "SettingsPanels/Microphone/MicrophonePanel.h"
#include "SettingsPanels/Shortcuts/ShortcutsPanel.h"
#include "SettingsPanels/System/SystemPanel.h"
#include "Windows/PagePlaceholder.h"

namespace zorvi::app::SettingsPanelViews {

QWidget* panel(SettingsPanel panel, PageModels& models)
{
    switch (panel) {
    case SettingsPanel::general:
        return new GeneralPanel(models.general());
    case SettingsPanel::system:
        return new SystemPanel(models.system());
    case SettingsPanel::experimental:
        return new SystemPanel(models.experimental());
    case SettingsPanel::dataPrivacy:
        return new DataPrivacyPanel(models.dataPrivacy());
    case SettingsPanel::account:
        return new AccountPage(models.account());
    }
    return PagePlaceholder::panel(qtText(title(panel, models.lang())), std::nullopt);
}

QWidget* subpanel(const SettingsSubpanel& subpanel, PageModels& models, std::optional<PanelHeader::Link> back)
{
    if (std::holds_alternative<ShortcutsSubpanel>(subpanel))
        return new ShortcutsPanel(models.shortcuts(), std::move(back));
    if (std::holds_alternative<MicrophoneSubpanel>(subpanel))
        return new MicrophonePanel(models.microphone(), std::move(back));
    if (const auto* certificate = std::get_if<LinkedInSubpanel>(&subpanel))
        return new LinkedInPanel(models.account(), certificate->variant, std::move(back));
    return PagePlaceholder::panel(qtText(title(subpanel, models.lang())), std::move(back));
}

} // namespace zorvi::app::SettingsPanelViews
