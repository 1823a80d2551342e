#pragma once

#include "Shortcuts/ShortcutAction.h"

#include <map>
#include <string>

namespace zorvi {

// The keys the user gave our actions in the desktop's own shortcut settings,
// where the desktop's shortcut service, not Zorvi, matches them: the user
// presses these, not the chords of their shortcut set. Each in the desktop's
// own words ("F9", "Ctrl+Alt+D"); an action the desktop holds no key for is absent.
struct DesktopKeys {
    std::map<ShortcutAction, std::string> described {};

    bool operator==(const DesktopKeys&) const = default;
};

} // namespace zorvi
