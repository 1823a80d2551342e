#pragma once

#include "Profile/AccountFeatures.h"
#include "SettingsStore/SettingsPanel.h"
#include "SettingsStore/SettingsRowId.h"

#include <optional>
#include <vector>

namespace zorvi {

// One group of rows in a panel.
struct SettingsSection {
    std::optional<SettingsHeading> heading;
    std::vector<SettingsRowId> rows;

    bool operator==(const SettingsSection&) const = default;
};

// What decides which rows the panels show.
struct SettingsRows {
    // The data switches the account offers; none before account information arrived.
    std::optional<AccountFeatures> features;
    SettingsPlatform platform {SettingsPlatform::linuxDesktop};
    // A signed-in account whose user id is known.
    bool accountKnown {false};

    // The panel's sections in order, without the empty ones.
    std::vector<SettingsSection> sections(SettingsPanel panel) const;
    std::vector<SettingsRowId> rows(SettingsPanel panel) const;

    bool operator==(const SettingsRows&) const = default;
};

} // namespace zorvi
