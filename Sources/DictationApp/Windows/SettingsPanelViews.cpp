/*
 * Turns a panel or sub-panel value from the store into a new view bound to a model from the
 * caller's PageModels. Nothing is kept between calls and no view is given a parent, so the caller
 * takes each one over, as PageArea::setPage does.
 */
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
#include "SettingsPanels/DataPrivacy/DataPrivacyPanel.h"
#include "SettingsPanels/General/GeneralPanel.h"
#include "SettingsPanels/Microphone/MicrophonePanel.h"
#include "SettingsPanels/Shortcuts/ShortcutsPanel.h"
#include "SettingsPanels/System/SystemPanel.h"
#include "Support/Overloaded.h"

#include <QtGlobal>

namespace zorvi::app::SettingsPanelViews {

QWidget* panel(SettingsPanel panel, PageModels& models)
{
    // A panel without a case here would run into Q_UNREACHABLE, which is undefined behaviour in a
    // release build, so a new enum value needs its case first.
    switch (panel) {
    case SettingsPanel::general:
        return new GeneralPanel(models.general());
    case SettingsPanel::system:
        return new SystemPanel(models.system());
    case SettingsPanel::experimental:
        // The same view class as the system panel; only the model differs.
        return new SystemPanel(models.experimental());
    case SettingsPanel::dataPrivacy:
        return new DataPrivacyPanel(models.dataPrivacy());
    case SettingsPanel::account:
        return new AccountPage(models.account());
    }
    // A panel is only ever one of the store's own values.
    Q_UNREACHABLE();
    return nullptr;
}

QWidget* subpanel(const SettingsSubpanel& subpanel, PageModels& models, std::optional<PanelHeader::Link> back)
{
    // The lambdas name QWidget* as their return type because std::visit needs one type from all of
    // them. Just one lambda runs, so back is moved at most once.
    return std::visit(Overloaded {
                          [&](const ShortcutsSubpanel&) -> QWidget* {
                              return new ShortcutsPanel(models.shortcuts(), std::move(back));
                          },
                          [&](const MicrophoneSubpanel&) -> QWidget* {
                              return new MicrophonePanel(models.microphone(), std::move(back));
                          },
                          [&](const LinkedInSubpanel& certificate) -> QWidget* {
                              // Works on the account model, as the account panel does, with the
                              // variant taken from the sub-panel value.
                              return new LinkedInPanel(models.account(), certificate.variant, std::move(back));
                          },
                      },
        subpanel);
}

} // namespace zorvi::app::SettingsPanelViews
