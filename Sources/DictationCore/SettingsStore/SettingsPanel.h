#pragma once

#include "Interface/Lang.h"
#include "Support/RawEnum.h"

#include <string_view>

namespace zorvi {

// The panel of the settings window, in the order of its sidebar.
enum class SettingsPanel { general, system, experimental, account, dataPrivacy };

template <>
inline constexpr auto rawTable<SettingsPanel> = std::to_array<RawPair<SettingsPanel>>({
    {SettingsPanel::general, "general"},
    {SettingsPanel::system, "system"},
    {SettingsPanel::experimental, "experimental"},
    {SettingsPanel::account, "account"},
    {SettingsPanel::dataPrivacy, "dataPrivacy"},
});

inline constexpr auto allSettingsPanels = rawCases<SettingsPanel>();

std::string_view title(SettingsPanel panel, Lang lang);

} // namespace zorvi
