#pragma once

#include "SettingsStore/SettingsPanel.h"
#include "SettingsStore/SettingsSubpanel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// Where the settings window stands: a panel and the sub-panels pushed on it,
// the last one shown. Every sub-panel pushed belongs to the panel.
struct SettingsRoute {
    SettingsPanel panel {SettingsPanel::general};
    std::vector<SettingsSubpanel> stack;

    std::optional<SettingsSubpanel> top() const;

    // Shows the panel alone, also when it is shown already.
    void show(SettingsPanel newPanel);
    // Moves to the sub-panel's own panel first; a push of the sub-panel on top is ignored.
    void push(const SettingsSubpanel& subpanel);
    void pop();
    void closeAccountSubpanels();

    // The title of the place the back button leads to; none without a sub-panel.
    std::optional<std::string> backTitle(Lang lang) const;
    // The symbol pointing back in the language's reading direction.
    static std::string_view backArrowSymbol(Lang lang);

    bool operator==(const SettingsRoute&) const = default;
};

} // namespace zorvi
