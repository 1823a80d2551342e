#pragma once

#include "Shortcuts/ShortcutAction.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace zorvi {

// The keys the user gave our actions in the desktop's own shortcut settings,
// where the desktop's shortcut service, not Zorvi, matches them: the user
// presses these, not the chords of their shortcut set. Each in the desktop's
// own words ("F9", "Ctrl+Alt+D"); an action the desktop holds no key for is absent.
struct DesktopKeys {
    // The actions a desktop's shortcut service is given: the ones a user
    // holds or toggles to talk. It hears no other action of ours.
    static constexpr std::array carried {ShortcutAction::pushToTalk, ShortcutAction::handsFree};
    static constexpr bool carries(ShortcutAction action)
    {
        return std::find(carried.begin(), carried.end(), action) != carried.end();
    }

    std::map<ShortcutAction, std::string> described {};

    bool operator==(const DesktopKeys&) const = default;
};

} // namespace zorvi
