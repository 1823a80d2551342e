#pragma once

#include <atomic>

#include "KeyTap/KeyboardState.h"
#include "KeyTap/TapEvent.h"
#include "KeyTap/TapSink.h"
#include "Shortcuts/ShortcutHit.h"
#include "Shortcuts/ShortcutMatcher.h"
#include "Shortcuts/TapMode.h"
#include "Support/AliveGuard.h"
#include "Support/Diagnostics.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

namespace zorvi {

class InjectedKeys;
class KeyTapPort;
struct HeldInput;

// Watches every key, modifier and extra mouse button of the session through a
// key tap, matches them against the user's shortcuts and reports the hits on
// the main thread. The tap's thread calls handle(); everything else, and every
// callback, runs on the main thread.
class HotkeyMonitor final : public TapSink {
public:
    // Thread name of every tap source.
    static constexpr std::string_view threadName = "Zorvi shortcut tap";

    using Post = std::function<void(std::function<void()>)>;
    struct Callbacks {
        // All hits of one input event and the modifiers the matcher holds after it.
        std::function<void(const std::vector<ShortcutHit>&, const std::set<Modifier>&)> onHits {};
        // A key press that belongs to no shortcut, with the modifiers held.
        std::function<void(const TapEvent&)> onOtherKey {};
        // The source was lost and the permission its mode needs is gone.
        std::function<void()> onBlocked {};
        // Every key and button of the user while inputs are forwarded (a shortcut is being recorded).
        std::function<void(const TapInput&)> onInput {};
        // The keys the desktop holds for our actions changed (see `desktopKeys`).
        std::function<void()> onDesktopKeys {};
        // The source the keys come from changed while the tap runs: one that
        // waited for its service gave way to the next past its bound, or
        // serves now that it was answered.
        std::function<void()> onSourceChanged {};
    };

    // The tap and the injected-event record outlive the monitor; `post` runs
    // its work on the main thread, in order.
    HotkeyMonitor(KeyTapPort& tap, std::shared_ptr<InjectedKeys> injected, Post post, Diagnostics diagnostics = {});
    // Stops a running tap, joining its thread, before anything is released;
    // reports still queued do nothing.
    ~HotkeyMonitor() override;
    HotkeyMonitor(const HotkeyMonitor&) = delete;
    HotkeyMonitor& operator=(const HotkeyMonitor&) = delete;

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    // Runs on the tap's thread with each hit as it is matched, before the
    // main thread hears of it: for what must not wait for a busy main thread
    // (the capture's start at the talk key's press). It must return at once.
    // Set while no tap runs.
    void setOnTapThreadHit(std::function<void(const ShortcutHit&)> action) { m_onTapThreadHit = std::move(action); }

    // Stops first; true when a tap runs afterwards.
    bool start(TapMode mode);
    // Stops the tap and forgets every held key (the set stays).
    void stop();
    bool running() const { return m_running; }

    // Replaces the matcher only for a different set, so an unchanged set keeps what is held.
    void install(const ShortcutSet& set);
    ShortcutSet set() const;
    // Where the running source is the desktop's shortcut service, the keys it
    // holds for our actions, which the user presses instead of the set's
    // chords; nothing while another source runs or none does.
    std::optional<DesktopKeys> desktopKeys() const;
    // Forgets every held key, keeping the set.
    void forgetHeldKeys();
    // Whether every key and button goes to `onInput` too.
    void setForwardInputs(bool forward) { m_forwardInputs = forward; }
    // Whether the dictation engine is other than idle: shortcuts swallow more then.
    void setDictationBusy(bool busy);
    bool dictationBusy() const;
    // Whether the matcher counts the action as down among its active hits.
    bool isDown(ShortcutAction action) const;
    // Whether the last whole report of the action (activated()) was a press,
    // or else a chord of the action in the current set is physically held now,
    // or else events that may release it are still on their way here: the
    // key state runs ahead of the events, and only a release the events lost
    // leaves a key stuck. Main thread.
    bool isHeld(ShortcutAction action) const;
    static bool isHeld(const ShortcutSet& set, ShortcutAction action, const HeldInput& held);

    // Tap thread: skips our own injected events, then matches.
    Swallow handle(const TapInput& input) override;
    // Tap thread: matches one event (for sources that know the flags themselves).
    Swallow handle(const TapEvent& event);
    // Any thread: an action went down or up as a whole (the desktop's shortcut
    // service, or a desktop key binding handed over by a later start). A press
    // of an action already down, or a release of one that is not, reports nothing.
    void activated(ShortcutAction action, ShortcutPhase phase, std::optional<std::chrono::microseconds> stamp) override;
    void sourceLost() override;
    // Main thread (the desktop's shortcut service reports there).
    void desktopKeysChanged(const DesktopKeys& keys) override;
    // Main thread: the source the keys come from changed.
    void sourceSlow() override;
    void sourceAnswered() override;

private:
    std::vector<ShortcutHit> releaseStale(std::uint64_t flags);
    // Keeps each action's press stamp and gives its release the span between them.
    void measureHeld(std::vector<ShortcutHit>& hits, std::optional<std::chrono::microseconds> stamp);
    void report(std::vector<ShortcutHit> hits, std::set<Modifier> held);
    void postCallback(std::function<void(const Callbacks&)> call);
    std::string tapLine(std::string_view outcome, TapMode mode) const;
    void logDesktopKeys(const DesktopKeys& keys) const;
    // Takes the keys the new source's desktop holds, and tells the main thread.
    void sourceChanged(const std::string& line);

    KeyTapPort& m_tap;
    std::shared_ptr<InjectedKeys> m_injected;
    Post m_post;
    Diagnostics m_diagnostics;
    Callbacks m_callbacks {};
    std::function<void(const ShortcutHit&)> m_onTapThreadHit {};
    bool m_running {false};
    std::atomic<bool> m_forwardInputs {false};
    // Tap thread only; cleared while no tap runs.
    KeyboardState m_keyboard {};

    // Guards the matcher, the busy flag and the mode; taken by no one who holds another lock.
    mutable std::mutex m_lock;
    ShortcutMatcher m_matcher {ShortcutSet::defaults()};
    bool m_dictationBusy {false};
    TapMode m_mode {TapMode::listenOnly};
    std::set<ShortcutAction> m_activated {};
    // The source's stamp of each action's press, while it is down.
    std::map<ShortcutAction, std::chrono::microseconds> m_pressStamps {};
    std::optional<DesktopKeys> m_desktopKeys {};

    // Reports of hits posted to the main thread and not yet delivered there.
    std::atomic<int> m_hitsOnTheirWay {0};
    AliveGuard m_alive;
};

} // namespace zorvi
