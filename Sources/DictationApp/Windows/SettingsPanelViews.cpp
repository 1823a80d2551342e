#include "Windows/SettingsPanelViews.h"

#include "Models/SettingsStoreObject.h"
#include "Windows/PagePlaceholder.h"

namespace zorvi::app::SettingsPanelViews {

namespace {

QString settingsViewTitle(std::string_view title)
{
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

} // namespace

QWidget* panel(SettingsPanel panel, SettingsStoreObject& store)
{
    return PagePlaceholder::panel(settingsViewTitle(title(panel, store.store().lang())), std::nullopt);
}

QWidget* subpanel(const SettingsSubpanel& subpanel, SettingsStoreObject& store, std::optional<PanelHeader::Link> back)
{
    return PagePlaceholder::panel(settingsViewTitle(title(subpanel, store.store().lang())), std::move(back));
}

} // namespace zorvi::app::SettingsPanelViews
