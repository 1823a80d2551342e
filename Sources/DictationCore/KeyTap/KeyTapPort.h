#pragma once

#include "KeyTap/HeldInput.h"
#include "Shortcuts/DesktopKeys.h"
#include "Shortcuts/TapMode.h"

#include <optional>
#include <string_view>

namespace zorvi {

class TapSink;

// A system-wide source of key and mouse-button events: the session's display
// server, the input devices themselves, or the desktop's shortcut service.
class KeyTapPort {
public:
    virtual ~KeyTapPort() = default;

    // Opens the source in the mode and delivers its events to the sink on a
    // thread of its own until stop(). Returns once events flow; false when the
    // source cannot be opened. The sink outlives the run.
    virtual bool start(TapMode mode, TapSink& sink) = 0;
    // Ends the run and joins its thread: no call reaches the sink afterwards.
    virtual void stop() = 0;
    // Whether a source for the mode can be opened now: the input-monitoring
    // permission (listen-only) or the right to swallow events (active).
    // Callable from any thread.
    virtual bool permitted(TapMode mode) const = 0;
    // The keys and buttons physically down now; nothing from a source that
    // only reports whole shortcuts.
    virtual std::optional<HeldInput> held() const = 0;
    // Whether input has reached the source that its thread has not yet handed
    // to the sink. The state held() reads runs ahead of the events: a release
    // shown there may still be on its way. Any thread.
    virtual bool behind() const { return false; }
    // Names the source in the log ("x11", "evdev", "portal").
    virtual std::string_view name() const = 0;
    // While a source that matches shortcuts itself (the desktop's shortcut
    // service) runs, the keys it holds for our actions; nothing from a source
    // that matches the user's own chords. Main thread.
    virtual std::optional<DesktopKeys> desktopKeys() const { return std::nullopt; }
    // Started, and its service (the desktop's shortcut service, while its
    // back end starts) has not answered yet: no events come from it. Such a
    // source tells its sink `sourceSlow` once it has waited past its bound,
    // and `sourceAnswered` when the answer comes; a refusal comes as
    // `sourceLost`, with the source no longer permitted. Main thread.
    virtual bool waiting() const { return false; }
};

} // namespace zorvi
