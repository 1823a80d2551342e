#pragma once

#include "ShortcutDisplay/ShortcutRowTarget.h"
#include "Shortcuts/KeyChord.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// One chord shown in a panel row.
struct ShortcutPanelCombo {
    std::vector<std::string> caps {};
    // None for a combo that only shows another row's key or the shared transform modifiers.
    std::optional<KeyChord> chord {};
    bool removable {false};

    bool operator==(const ShortcutPanelCombo&) const = default;
};

// One editable row of the shortcuts panel.
struct ShortcutPanelRow {
    ShortcutRowTarget target;
    std::string title {};
    std::vector<ShortcutPanelCombo> combos {};
    bool canEdit {true};
    bool canAdd {false};
    // Said in place of the key caps where no key can be drawn: the desktop
    // holds the key but named none, or nothing hears the action there.
    std::string note {};

    bool operator==(const ShortcutPanelRow&) const = default;
};

// A custom transform as the panel lists it.
struct ShortcutPanelTransform {
    std::string id;
    std::string name;

    bool operator==(const ShortcutPanelTransform&) const = default;
};

} // namespace zorvi
