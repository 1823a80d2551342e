#pragma once

#include "KeyTap/TapInput.h"
#include "Shortcuts/DesktopKeys.h"
#include "Shortcuts/ShortcutAction.h"
#include "Shortcuts/ShortcutPhase.h"

#include <chrono>
#include <optional>

namespace zorvi {

// Whether the source is to withhold an event from the focused application.
enum class Swallow { no, yes };

// Where an input source delivers, on its own thread.
class TapSink {
public:
    virtual ~TapSink() = default;

    virtual Swallow handle(const TapInput& input) = 0;
    // A source that matches shortcuts itself (the desktop's shortcut service)
    // reports an action going down or up, stamped as TapInput::stamp.
    virtual void activated(ShortcutAction action, ShortcutPhase phase, std::optional<std::chrono::microseconds> stamp)
        = 0;
    // The source lost part of what it reads (a device went away, the service
    // closed the session) and reads on from what it still has.
    virtual void sourceLost() = 0;
    // A source that matches shortcuts itself now holds these keys for our
    // actions (the user gave them other keys in the desktop's settings).
    virtual void desktopKeysChanged(const DesktopKeys& keys) = 0;
    // A source still waiting for its service (KeyTapPort::waiting) waited
    // past its bound: another source may serve meanwhile. Main thread.
    virtual void sourceSlow() { }
    // That service answered: events come from the source that waited from
    // now on. Main thread.
    virtual void sourceAnswered() { }
};

} // namespace zorvi
