#include "Windows/SettingsPanelViews.h"

#include "Models/PageModels.h"
#include "Windows/PagePlaceholder.h"

namespace zorvi::app::SettingsPanelViews {

namespace {

QString settingsViewTitle(std::string_view title)
{
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

} // namespace

QWidget* panel(SettingsPanel panel, PageModels& models)
{
    return PagePlaceholder::panel(settingsViewTitle(title(panel, models.lang())), std::nullopt);
}

QWidget* subpanel(const SettingsSubpanel& subpanel, PageModels& models, std::optional<PanelHeader::Link> back)
{
    return PagePlaceholder::panel(settingsViewTitle(title(subpanel, models.lang())), std::move(back));
}

} // namespace zorvi::app::SettingsPanelViews
