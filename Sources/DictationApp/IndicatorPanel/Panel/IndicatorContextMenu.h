#pragma once

#include "Audio/MicPickerOptions.h"
#include "Interface/Lang.h"
#include "Platform/Session/Appearance.h"

#include <functional>
#include <optional>
#include <string>

class QMenu;

namespace zorvi::app {

// The idle character's context menu: the microphones, paste the last
// transcript, the history, the settings and hide for an hour, in the
// interface language and its direction, in the look of the application's
// other menus.
class IndicatorContextMenu {
public:
    struct Actions {
        // None: the microphone item has no submenu.
        std::function<MicPickerOptions()> microphoneOptions;
        // None: automatic choice.
        std::function<void(const std::optional<std::string>&)> chooseMicrophone;
        std::function<void()> pasteLast;
        std::function<void()> openHistory;
        std::function<void()> openSettings;
        std::function<void()> hideForAnHour;
    };

    // A new menu that deletes itself once it closes; the caller pops it up.
    static QMenu* make(Lang lang, Appearance appearance, Actions actions);
};

} // namespace zorvi::app
