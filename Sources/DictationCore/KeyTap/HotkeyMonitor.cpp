/*
 * Turns the raw input of a key tap into shortcut hits and hands them to the callbacks. An input
 * passes the filter for injected keys, then the keyboard state that gives it modifier flags, then
 * the matcher under m_lock; the hits leave the lock before they are logged, given to the
 * tap-thread hook and posted through m_post. Presses that come whole through activated() bypass
 * the matching and join the same path at report(). Both ways share the press stamps, so a release
 * is measured against its press by the same rule. Held state is cleared at each start and stop.
 */
#include "KeyTap/HotkeyMonitor.h"

#include "KeyTap/HeldInput.h"
#include "KeyTap/InjectedKeys.h"
#include "KeyTap/KeyTapPort.h"
#include "Shortcuts/KeyEvents.h"

#include <algorithm>

namespace zorvi {

namespace {

void append(std::vector<ShortcutHit>& hits, const std::vector<ShortcutHit>& more)
{
    hits.insert(hits.end(), more.begin(), more.end());
}

// Only the dictation keys are logged: every other hit is a plain key press worth no line.
bool isLogged(ShortcutAction action)
{
    return action == ShortcutAction::pushToTalk || action == ShortcutAction::handsFree
        || action == ShortcutAction::command;
}

std::string_view onOff(bool value)
{
    return value ? "1" : "0";
}

} // namespace

HotkeyMonitor::HotkeyMonitor(
    KeyTapPort& tap, std::shared_ptr<InjectedKeys> injected, Post post, Diagnostics diagnostics)
    : m_tap(tap)
    , m_injected(std::move(injected))
    , m_post(std::move(post))
    , m_diagnostics(std::move(diagnostics))
{ }

HotkeyMonitor::~HotkeyMonitor()
{
    m_tap.stop();
}

bool HotkeyMonitor::start(TapMode mode)
{
    // The earlier run must be over before the mode and the keyboard state change, because the
    // tap's thread reads both.
    stop();
    {
        // Set before the source opens: events may arrive before m_tap.start() returns, and
        // handle() needs the mode to decide on swallowing.
        const std::lock_guard lock(m_lock);
        m_mode = mode;
    }
    // No lock guards the keyboard state; it can be cleared here because stop() has joined the
    // thread that uses it.
    m_keyboard.clear();
    m_running = m_tap.start(mode, *this);
    m_diagnostics.log(tapLine(m_running ? "created" : "NOT created", mode));
    if (m_running) {
        const std::optional<DesktopKeys> keys = m_tap.desktopKeys();
        if (keys)
            logDesktopKeys(*keys);
        const std::lock_guard lock(m_lock);
        m_desktopKeys = keys;
    }
    return m_running;
}

void HotkeyMonitor::stop()
{
    m_tap.stop();
    m_running = false;
    // Comes after the join, so no late tap event can put a key back into the matcher once it is
    // reset.
    forgetHeldKeys();
    const std::lock_guard lock(m_lock);
    m_desktopKeys.reset();
}

void HotkeyMonitor::install(const ShortcutSet& set)
{
    const std::lock_guard lock(m_lock);
    // m_activated and m_pressStamps stay even when the matcher is replaced, so a press that came
    // whole still counts as held under the new set.
    if (m_matcher.set() != set)
        m_matcher = ShortcutMatcher(set);
}

ShortcutSet HotkeyMonitor::set() const
{
    const std::lock_guard lock(m_lock);
    // Hands out a copy, which the caller can read without m_lock while install() replaces the
    // matcher.
    return m_matcher.set();
}

std::optional<DesktopKeys> HotkeyMonitor::desktopKeys() const
{
    const std::lock_guard lock(m_lock);
    return m_desktopKeys;
}

// Reports no releases for what it forgets. The three records are cleared together: an activation
// left behind would make the next whole press look like a repeat, and an old stamp would win over
// that of the next press, since measureHeld() keeps the first.
void HotkeyMonitor::forgetHeldKeys()
{
    const std::lock_guard lock(m_lock);
    m_matcher.reset();
    m_activated.clear();
    m_pressStamps.clear();
}

void HotkeyMonitor::setDictationBusy(bool busy)
{
    const std::lock_guard lock(m_lock);
    m_dictationBusy = busy;
}

bool HotkeyMonitor::dictationBusy() const
{
    const std::lock_guard lock(m_lock);
    return m_dictationBusy;
}

bool HotkeyMonitor::isDown(ShortcutAction action) const
{
    const std::lock_guard lock(m_lock);
    return m_matcher.isDown(action);
}

bool HotkeyMonitor::isHeld(ShortcutAction action) const
{
    {
        // A press that came whole (from the desktop's shortcut service or a
        // desktop key binding) holds until its release, whatever keys the tap sees.
        const std::lock_guard lock(m_lock);
        if (m_activated.contains(action))
            return true;
    }
    // m_lock is free again by now: set() takes it too, and one thread must not lock a std::mutex
    // twice.
    const std::optional<HeldInput> held = m_tap.held();
    if (held && isHeld(set(), action, *held))
        return true;
    // Asked after the key state, and the source before the queue: an event
    // the state already shows is then still at the source or on its way here.
    // A busy machine can hold it back for seconds; its hit says what happened.
    return m_tap.behind() || m_hitsOnTheirWay > 0;
}

// One complete chord is enough, and other keys that are down besides it do not matter. An action
// without chords is not held.
bool HotkeyMonitor::isHeld(const ShortcutSet& set, ShortcutAction action, const HeldInput& held)
{
    const std::uint64_t flags = KeyboardState::flags(held.keys);
    const auto has = [&](Modifier modifier) {
        const std::optional<std::uint64_t> bit = KeyEvents::deviceBit(modifier);
        return bit && (flags & *bit) != 0;
    };
    const auto modifierHeld = [&](Modifier modifier) {
        // A modifier without a bit in the flags word cannot be checked, so it counts as held;
        // otherwise a chord with it could never be.
        if (!KeyEvents::deviceBit(modifier) || has(modifier))
            return true;
        // A left-hand modifier in a chord stands for either key of its pair.
        return Modifiers::isLeftHand(modifier) && has(*Modifiers::otherSide(modifier));
    };
    const std::vector<KeyChord>& chords = set.chords(action);
    // A chord on mouse button 4 looks for 3 in held.buttons, which counts from 0.
    return std::any_of(chords.begin(), chords.end(), [&](const KeyChord& chord) {
        return std::all_of(chord.modifiers.begin(), chord.modifiers.end(), modifierHeld)
            && (!chord.keyCode || held.keys.contains(*chord.keyCode))
            && (!chord.mouseButton || held.buttons.contains(*chord.mouseButton - 1));
    });
}

Swallow HotkeyMonitor::handle(const TapInput& input)
{
    // Before the lock and before the keyboard state: a paste of ours neither
    // triggers nor ends a shortcut, nor changes what the user holds.
    if (input.kind == TapInput::Kind::key && m_injected->consume(input.code, input.change))
        return Swallow::no;
    // Posted before the keyboard state filters the input, so onInput also gets what is dropped
    // there, such as primary clicks. Its post also precedes that of any hits the same input
    // causes.
    if (m_forwardInputs)
        postCallback([input](const Callbacks& callbacks) {
            if (callbacks.onInput)
                callbacks.onInput(input);
        });
    const std::optional<TapEvent> event = m_keyboard.event(input);
    return event ? handle(*event) : Swallow::no;
}

Swallow HotkeyMonitor::handle(const TapEvent& event)
{
    using Type = TapEvent::Type;
    std::vector<ShortcutHit> hits;
    bool swallow = false;
    bool otherKey = false;
    TapMode mode = TapMode::listenOnly;
    std::set<Modifier> held;
    {
        const std::lock_guard lock(m_lock);
        // A command key that is down counts as recording too, even while the dictation engine is
        // idle.
        const auto recording = m_dictationBusy || m_matcher.isDown(ShortcutAction::command)
            ? ShortcutMatcher::Recording::active
            : ShortcutMatcher::Recording::inactive;
        mode = m_mode;
        switch (event.type) {
        case Type::keyDown: {
            // A release the source lost has no stamp of its own.
            std::vector<ShortcutHit> stale = releaseStale(event.flags);
            // Without a stamp the release gets no held time, and its press stamp is dropped. This
            // key's stamp would wrongly count the time up to an unrelated press as part of the
            // hold.
            measureHeld(stale, std::nullopt);
            append(hits, stale);
            // Asked before the press is fed: the press itself changes the answer.
            swallow = m_matcher.shouldSwallowKey(event.keyCode, recording);
            const std::vector<ShortcutHit> own = m_matcher.keyDown(event.keyCode);
            // Remembered so that shouldSwallowKeyUp() can answer for the release of the same key.
            if (swallow)
                m_matcher.markSwallowedKey(event.keyCode);
            // Looks at this press's own hits only: a stale release found along the way does not
            // make the key part of a shortcut.
            otherKey = !swallow && event.change != KeyChange::repeat && own.empty();
            std::vector<ShortcutHit> measured = own;
            measureHeld(measured, event.stamp);
            append(hits, measured);
            break;
        }
        case Type::keyUp:
            swallow = m_matcher.shouldSwallowKeyUp(event.keyCode);
            append(hits, m_matcher.keyUp(event.keyCode));
            measureHeld(hits, event.stamp);
            break;
        case Type::flagsChanged:
            // The flags are compared with the modifiers the matcher holds, and each difference is
            // fed as a change of its own. swallow stays false here, so modifier keys pass through
            // to the applications.
            for (const ModifierChange& change :
                KeyEvents::modifierChanges(event.keyCode, event.flags, m_matcher.heldModifiers()))
                append(hits, m_matcher.flagsChanged(Modifiers::keyCode(change.modifier), change.direction));
            measureHeld(hits, event.stamp);
            break;
        case Type::otherMouseDown: {
            // Events count buttons from 0, chords from 1.
            const int button = event.button + 1;
            swallow = m_matcher.shouldSwallowMouse(button, recording);
            append(hits, m_matcher.mouseDown(button));
            measureHeld(hits, event.stamp);
            if (swallow)
                m_matcher.markSwallowedButton(button);
            break;
        }
        case Type::otherMouseUp: {
            const int button = event.button + 1;
            swallow = m_matcher.shouldSwallowMouseUp(button);
            append(hits, m_matcher.mouseUp(button));
            measureHeld(hits, event.stamp);
            break;
        }
        }
        held = m_matcher.heldModifiers();
    }

    // Reported after the lock is released: a tap-thread hook that asks the monitor something, such
    // as isDown(), would otherwise lock m_lock a second time.
    if (!hits.empty())
        report(std::move(hits), std::move(held));
    if (otherKey)
        postCallback([event](const Callbacks& callbacks) {
            if (callbacks.onOtherKey)
                callbacks.onOtherKey(event);
        });
    // The matcher decides and marks alike in both modes, but a listen-only tap is told no.
    return swallow && mode == TapMode::active ? Swallow::yes : Swallow::no;
}

void HotkeyMonitor::activated(
    ShortcutAction action, ShortcutPhase phase, std::optional<std::chrono::microseconds> stamp)
{
    std::set<Modifier> held;
    std::vector<ShortcutHit> hits {ShortcutHit {.action = action, .phase = phase}};
    {
        const std::lock_guard lock(m_lock);
        // A desktop binding repeats its command while the key is held, and a
        // release may come for a press that was forgotten: neither is news.
        const bool changed
            = phase == ShortcutPhase::down ? m_activated.insert(action).second : m_activated.erase(action) > 0;
        // For the calls down, down, up, up, only the first and the third change m_activated and go
        // on to be reported.
        if (!changed)
            return;
        measureHeld(hits, stamp);
        held = m_matcher.heldModifiers();
    }
    report(std::move(hits), std::move(held));
}

void HotkeyMonitor::sourceLost()
{
    TapMode mode = TapMode::listenOnly;
    {
        const std::lock_guard lock(m_lock);
        mode = m_mode;
    }
    m_diagnostics.log(std::string("hotkey tap lost an event source (") + std::string(m_tap.name()) + ")");
    // Asked outside m_lock, with the mode copied above. A loss that leaves the permission in place
    // is only logged.
    if (!m_tap.permitted(mode))
        postCallback([](const Callbacks& callbacks) {
            if (callbacks.onBlocked)
                callbacks.onBlocked();
        });
}

void HotkeyMonitor::desktopKeysChanged(const DesktopKeys& keys)
{
    {
        const std::lock_guard lock(m_lock);
        // The first report after a start without keys passes, since an empty optional equals no
        // value; the same keys sent again cause neither a log line nor a callback.
        if (m_desktopKeys == keys)
            return;
        m_desktopKeys = keys;
    }
    logDesktopKeys(keys);
    postCallback([](const Callbacks& callbacks) {
        if (callbacks.onDesktopKeys)
            callbacks.onDesktopKeys();
    });
}

void HotkeyMonitor::sourceSlow()
{
    // Forgets no held keys, unlike sourceAnswered(): a source that has not answered delivers no
    // events, so it leaves nothing held.
    sourceChanged(
        "hotkey tap: the event source has not answered yet; meanwhile the keys come from " + std::string(m_tap.name()));
}

void HotkeyMonitor::sourceAnswered()
{
    // What the source that served meanwhile saw held goes with it: its releases will not come.
    forgetHeldKeys();
    m_keyboard.clear();
    sourceChanged("hotkey tap: the event source answered; the keys come from " + std::string(m_tap.name()));
}

void HotkeyMonitor::sourceChanged(const std::string& line)
{
    m_diagnostics.log(line);
    const std::optional<DesktopKeys> keys = m_tap.desktopKeys();
    if (keys)
        logDesktopKeys(*keys);
    {
        const std::lock_guard lock(m_lock);
        // Stored even when empty, so that the keys of a desktop service do not outlast the change
        // to a source that matches the user's own chords.
        m_desktopKeys = keys;
    }
    postCallback([](const Callbacks& callbacks) {
        if (callbacks.onSourceChanged)
            callbacks.onSourceChanged();
    });
}

void HotkeyMonitor::logDesktopKeys(const DesktopKeys& keys) const
{
    std::string line = "hotkey tap: the desktop holds";
    // Goes through fixed actions instead of the map, so an action without a key shows as "(none)"
    // and does not vanish from the line.
    for (ShortcutAction action : {ShortcutAction::pushToTalk, ShortcutAction::handsFree}) {
        const auto key = keys.described.find(action);
        line += std::string(" ") + std::string(toRaw(action)) + "="
            + (key == keys.described.end() ? "(none)" : key->second);
    }
    m_diagnostics.log(line);
}

// The caller holds m_lock. Feeds the matcher a release for each stale modifier; a modifier whose
// release was lost could otherwise complete a chord with the key about to be fed.
std::vector<ShortcutHit> HotkeyMonitor::releaseStale(std::uint64_t flags)
{
    std::vector<ShortcutHit> hits;
    for (Modifier modifier : KeyEvents::staleModifiers(flags, m_matcher.heldModifiers()))
        append(hits, m_matcher.flagsChanged(Modifiers::keyCode(modifier), ModifierChange::Direction::up));
    return hits;
}

// The caller holds m_lock. A press stamped 1,000,000 µs and a release stamped 1,250,000 µs give
// 0.25 s, logged as 250 ms. A press without a stamp removes any older one, so its release is not
// measured from an earlier hold.
void HotkeyMonitor::measureHeld(std::vector<ShortcutHit>& hits, std::optional<std::chrono::microseconds> stamp)
{
    for (ShortcutHit& hit : hits) {
        if (hit.phase == ShortcutPhase::down) {
            // The first press counts: a repeated press is the same hold.
            if (stamp)
                m_pressStamps.try_emplace(hit.action, *stamp);
            else
                m_pressStamps.erase(hit.action);
            continue;
        }
        const auto pressed = m_pressStamps.find(hit.action);
        if (pressed == m_pressStamps.end())
            continue;
        // A release stamped before its press gets no held time instead of a negative one.
        if (stamp && *stamp >= pressed->second)
            hit.heldFor = std::chrono::duration_cast<Seconds>(*stamp - pressed->second);
        // Used up even when no span was given; try_emplace() would otherwise keep this stamp in
        // place of the next press's.
        m_pressStamps.erase(pressed);
    }
}

void HotkeyMonitor::report(std::vector<ShortcutHit> hits, std::set<Modifier> held)
{
    for (const ShortcutHit& hit : hits) {
        if (isLogged(hit.action))
            m_diagnostics.log(std::string("shortcut ") + std::string(toRaw(hit.action)) + " "
                + (hit.phase == ShortcutPhase::down ? "down" : "up")
                + (hit.heldFor
                        ? " held " + std::to_string(std::chrono::round<std::chrono::milliseconds>(*hit.heldFor).count())
                            + " ms"
                        : ""));
    }
    if (m_onTapThreadHit) {
        for (const ShortcutHit& hit : hits)
            m_onTapThreadHit(hit);
    }
    // Raised before the post, because the main thread may run the work at once, and isHeld() must
    // not read zero while hits are queued.
    ++m_hitsOnTheirWay;
    postCallback([this, hits = std::move(hits), held = std::move(held)](const Callbacks& callbacks) {
        // Lowered before onHits runs, so that isHeld() called from inside it does not count the
        // very hits being delivered.
        --m_hitsOnTheirWay;
        if (callbacks.onHits)
            callbacks.onHits(hits, held);
    });
}

// m_callbacks is read when the posted work runs, not when it is queued, so the tap's thread does
// not touch it and the callbacks set by then are the ones called.
void HotkeyMonitor::postCallback(std::function<void(const Callbacks&)> call)
{
    m_post(m_alive.weakly([this, call = std::move(call)] { call(m_callbacks); }));
}

// Asks for both permissions afresh, whatever the mode, so the line of a failed start shows what
// was granted. With all granted it reads "(active=1, inputMonitoring=1, accessibility=1,
// source=evdev)" after the outcome.
std::string HotkeyMonitor::tapLine(std::string_view outcome, TapMode mode) const
{
    return std::string("hotkey tap ") + std::string(outcome) + " (active=" + std::string(onOff(mode == TapMode::active))
        + ", inputMonitoring=" + std::string(onOff(m_tap.permitted(TapMode::listenOnly))) + ", accessibility="
        + std::string(onOff(m_tap.permitted(TapMode::active))) + ", source=" + std::string(m_tap.name()) + ")";
}

} // namespace zorvi
