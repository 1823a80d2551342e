#pragma once

#include "Notices/Notice.h"
#include "Shortcuts/Modifier.h"
#include "Shortcuts/ShortcutHit.h"
#include "Shortcuts/ShortcutRoute.h"
#include "Support/AliveGuard.h"
#include "Support/Clock.h"
#include "Support/Required.h"
#include "Support/TimerLimits.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zorvi {

class CommandController;
class DictationController;
class HotkeyMonitor;

// Turns every shortcut hit of the key tap into what it means now: gates a
// talk hit (sign-in, the socket), holds hits back while command mode closes
// for a talk key, asks the key router for the hit's routes and performs each
// one on the dictation controller, command mode, the transform runner or the
// indicator. Main thread only; delayed steps do nothing once it is gone.
class ShortcutHitRouter final {
public:
    // How long hits wait after a talk key cancelled command mode, and how long
    // an action on another application waits after this one gave up being active.
    static constexpr Seconds releaseDelay {0.15};
    static constexpr Seconds deactivationDelay {0.15};

    using Held = std::set<Modifier>;

    // The transform runner's side; absent while transforms are not built.
    struct Transforms {
        std::function<bool()> isRunning;
        std::function<void()> prepare;
        std::function<void(const std::string& transformId)> run;
        std::function<void()> showChanges;
    };

    struct Collaborators {
        // A talk hit is refused: signed out without the built-in server.
        Required<std::function<bool()>> signInRequired;
        // Opens the socket when it is neither ready nor connecting, its back-off reset.
        Required<std::function<void()>> connectIfIdle;
        // Shows a notice on the indicator.
        Required<std::function<void(const Notice&)>> showNotice;
        // This application is the active one.
        Required<std::function<bool()>> isActive;
        // Gives the focus back to the application the user works in.
        Required<std::function<void()>> deactivate;
        // Runs work on the main thread after a delay.
        Required<After> after;
        // Stops the history page's playback.
        std::function<void()> stopPlayback = [] {};
        std::optional<Transforms> transforms {};
    };

    ShortcutHitRouter(DictationController& dictation, CommandController& command, HotkeyMonitor& monitor,
        Collaborators collaborators);
    ShortcutHitRouter(const ShortcutHitRouter&) = delete;
    ShortcutHitRouter& operator=(const ShortcutHitRouter&) = delete;

    // Every hit of the tap, in the order of the tap's batches.
    void receive(const ShortcutHit& hit, const Held& held);
    // The routes of one hit, performed in order; then the tap's busy flag.
    void route(const ShortcutHit& hit, const Held& held);
    void perform(const ShortcutRoute& route, const ShortcutHit& hit, const Held& held);
    // A key that made no hit, pressed while the command chord may be held.
    void otherKey();

    // Hits wait for the release after command mode was cancelled by a talk key.
    bool holdsHits() const { return m_heldHits.has_value(); }

    // The held set with each modifier's twin on the other side; fn and caps lock have none.
    static Held eitherSide(const Held& held);

private:
    void release();
    void rerouteAsIdle(ShortcutAction action, const std::optional<std::string>& customTransformId, const Held& held);
    void performAll(const std::vector<ShortcutRoute>& routes, const ShortcutHit& hit, const Held& held);
    void updateBusyFlag();
    // Runs at once on another application, or after giving the focus back to it.
    void inTargetApplication(std::function<void()> work);
    void pressEnter(const Held& held);
    bool transformRunning() const;

    DictationController& m_dictation;
    CommandController& m_command;
    HotkeyMonitor& m_monitor;
    Collaborators m_ports;
    std::optional<std::vector<std::pair<ShortcutHit, Held>>> m_heldHits {};
    AliveGuard m_alive {};
};

} // namespace zorvi
