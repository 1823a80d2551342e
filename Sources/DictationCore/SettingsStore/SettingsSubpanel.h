#pragma once

#include "Interface/Lang.h"
#include "SettingsStore/SettingsPanel.h"
#include "ShareCards/LinkedInVariant.h"

#include <string_view>
#include <variant>

namespace zorvi {

// A page pushed on top of a settings panel.
struct LinkedInSubpanel {
    LinkedInVariant variant;
    bool operator==(const LinkedInSubpanel&) const = default;
};
struct ShortcutsSubpanel {
    bool operator==(const ShortcutsSubpanel&) const = default;
};
struct MicrophoneSubpanel {
    bool operator==(const MicrophoneSubpanel&) const = default;
};
using SettingsSubpanel = std::variant<LinkedInSubpanel, ShortcutsSubpanel, MicrophoneSubpanel>;

// The panel the sub-panel belongs to.
SettingsPanel parent(const SettingsSubpanel& subpanel);
bool showsAccountData(const SettingsSubpanel& subpanel);
std::string_view title(const SettingsSubpanel& subpanel, Lang lang);

} // namespace zorvi
