/*
 * Takes the key tap's hits through three stages: receive() gates and may queue them, route() asks
 * KeyRouter what they mean in the current state, and perform() carries out each resulting route.
 * The queue exists only between a talk key's cancelling of command mode and release(), which
 * routes what was collected. Delayed callbacks are wrapped by m_alive, since they may fire after
 * the router is gone. After a hit is routed, the tap's busy flag is brought up to date.
 */
#include "Routing/ShortcutHitRouter.h"

#include "Command/CommandController.h"
#include "Dictation/DictationController.h"
#include "Dictation/PressEnterBinding.h"
#include "KeyTap/HotkeyMonitor.h"
#include "Shortcuts/KeyRouter.h"
#include "Styles/TransformsModel.h"
#include "Support/Overloaded.h"

#include <algorithm>
#include <array>

namespace zorvi {

namespace {

using Signal = ControllerEvent::Signal;
using DictationAction = ShortcutRoute::DictationAction;
using CommandAction = ShortcutRoute::CommandAction;

// Actions that need a session and the socket. Command belongs here, but not to the narrower
// `talkKey` test in receive(), since a command hit must not cancel its own mode.
constexpr std::array<ShortcutAction, 3> talkActions {
    ShortcutAction::pushToTalk, ShortcutAction::handsFree, ShortcutAction::command};

bool isTalk(ShortcutAction action)
{
    return std::find(talkActions.begin(), talkActions.end(), action) != talkActions.end();
}

Signal signalOfRoute(DictationAction action)
{
    switch (action) {
    case DictationAction::keyDown:
        return Signal::keyDown;
    case DictationAction::keyUp:
        return Signal::keyUp;
    case DictationAction::otherKeyWhileHeld:
        return Signal::otherKeyWhileHeld;
    case DictationAction::escape:
        return Signal::escape;
    case DictationAction::cancel:
        return Signal::cancel;
    case DictationAction::handsFreeShortcut:
        return Signal::handsFreeShortcut;
    case DictationAction::shortcutWhileHeld:
        return Signal::shortcutWhileHeld;
    case DictationAction::transformWhileWriting:
        return Signal::transformWhileWriting;
    }
    // Reached only by a value outside the cases above; it then ends as a cancel.
    return Signal::cancel;
}

KeyRouter::Dictation routerStateOf(DictationController::State state)
{
    switch (state) {
    case DictationController::State::idle:
        return KeyRouter::Dictation::idle;
    case DictationController::State::listening:
        return KeyRouter::Dictation::listening;
    case DictationController::State::stopping:
        return KeyRouter::Dictation::stopping;
    case DictationController::State::processing:
        return KeyRouter::Dictation::processing;
    }
    return KeyRouter::Dictation::idle;
}

} // namespace

ShortcutHitRouter::ShortcutHitRouter(
    DictationController& dictation, CommandController& command, HotkeyMonitor& monitor, Collaborators collaborators)
    : m_dictation(dictation)
    , m_command(command)
    , m_monitor(monitor)
    , m_ports(std::move(collaborators))
{ }

void ShortcutHitRouter::receive(const ShortcutHit& hit, const Held& held)
{
    // Checked before the queue, so a refused talk hit is neither queued nor routed.
    if (isTalk(hit.action)) {
        if (m_ports.signInRequired()) {
            m_ports.showNotice(NoticeKind::signInFirst);
            return;
        }
        // The engine's own gates decide whether listening starts; the socket is wanted either way.
        m_ports.connectIfIdle();
    }
    // Once the queue exists every hit that passes the gate joins it, whatever its action.
    // Otherwise a key's release could overtake its own press that is still waiting.
    if (m_heldHits) {
        m_heldHits->emplace_back(hit, held);
        return;
    }
    const bool talkKey = hit.action == ShortcutAction::pushToTalk || hit.action == ShortcutAction::handsFree;
    // Cancels command mode only while this application is the active one; in other cases the hit
    // goes straight to the router, which is told that command mode is active.
    if (talkKey && m_command.isActive() && m_ports.isActive()) {
        m_command.handle(CommandEvent {CommandEvent::Cancel {}});
        m_heldHits.emplace();
        m_heldHits->emplace_back(hit, held);
        // With a delay of 0.15 s, a press at 0 s and its release at 0.1 s are both queued, then
        // routed in that order at about 0.15 s.
        m_ports.after(releaseDelay, m_alive.weakly([this] { release(); }));
        return;
    }
    route(hit, held);
}

void ShortcutHitRouter::release()
{
    if (!m_heldHits)
        return;
    // The queue is emptied and reset before routing, so a hit received while these are performed
    // is no longer appended to the list being walked.
    const auto queued = std::move(*m_heldHits);
    m_heldHits.reset();
    for (const auto& [hit, held] : queued)
        route(hit, held);
}

void ShortcutHitRouter::route(const ShortcutHit& hit, const Held& held)
{
    // The three states are read anew for each hit, so the second of two released hits is judged by
    // what the first one changed.
    performAll(KeyRouter::route(hit, routerStateOf(m_dictation.state()),
                   m_command.isActive() ? KeyRouter::CommandMode::active : KeyRouter::CommandMode::inactive,
                   transformRunning() ? KeyRouter::TransformRun::running : KeyRouter::TransformRun::none),
        hit, held);
    updateBusyFlag();
}

void ShortcutHitRouter::performAll(const std::vector<ShortcutRoute>& routes, const ShortcutHit& hit, const Held& held)
{
    for (const ShortcutRoute& each : routes)
        perform(each, hit, held);
}

void ShortcutHitRouter::updateBusyFlag()
{
    // Set right after the routes, without waiting for the next tick, because the tap decides by
    // this flag what to swallow.
    m_monitor.setDictationBusy(m_dictation.state() != DictationController::State::idle);
}

void ShortcutHitRouter::perform(const ShortcutRoute& route, const ShortcutHit& hit, const Held& held)
{
    std::visit(Overloaded {
                   [&](const ShortcutRoute::Dictation& dictation) {
                       // A release that knows how long the key was held passes that duration on;
                       // without it the plain keyUp signal is sent.
                       if (dictation.action == DictationAction::keyUp && hit.heldFor)
                           m_dictation.handle(ControllerEvent::KeyReleased {*hit.heldFor});
                       else
                           m_dictation.handle(signalOfRoute(dictation.action));
                   },
                   [&](const ShortcutRoute::Command& command) {
                       switch (command.action) {
                       case CommandAction::keyDown: {
                           m_dictation.handle(Signal::chipsExpired);
                           // Compared with the state after the press, so playback stops only when
                           // this press switched command mode on, not when it was already active
                           // or stayed off.
                           const bool wasActive = m_command.isActive();
                           m_command.handle(CommandEvent {CommandEvent::KeyDown {}});
                           if (!wasActive && m_command.isActive())
                               m_ports.stopPlayback();
                           break;
                       }
                       case CommandAction::keyUp:
                           m_command.handle(CommandEvent {CommandEvent::KeyUp {}});
                           break;
                       case CommandAction::cancel:
                           m_command.handle(CommandEvent {CommandEvent::Cancel {}});
                           break;
                       }
                   },
                   [&](const ShortcutRoute::Transform& transform) {
                       const auto id = transformRef(transform.action, transform.customTransformId);
                       // Leaves before the chips are expired or the focus moves, so a hit without
                       // a known transform or a runner has no effect.
                       if (!id || !m_ports.transforms)
                           return;
                       m_dictation.handle(Signal::chipsExpired);
                       // Runs before the focus is given back, while the run itself may follow 0.15
                       // s later.
                       m_ports.transforms->prepare();
                       inTargetApplication([this, id = *id] {
                           if (m_ports.transforms)
                               m_ports.transforms->run(id);
                       });
                   },
                   [&](const ShortcutRoute::AfterCancel& after) {
                       // The callback may run after this call has returned, so action, id and held
                       // modifiers are captured by value, not through the `hit` and `held`
                       // references.
                       m_dictation.runAfterCancel(
                           m_alive.weakly([this, action = after.action, custom = after.customTransformId, held] {
                               rerouteAsIdle(action, custom, held);
                           }));
                   },
                   [&](const ShortcutRoute::PasteLast&) { inTargetApplication([this] { m_dictation.pasteLast(); }); },
                   [&](const ShortcutRoute::CopyLast&) { m_dictation.copyLast(); },
                   [&](const ShortcutRoute::PressEnter&) { pressEnter(held); },
                   [&](const ShortcutRoute::ViewChanges&) {
                       if (!m_command.isActive() && m_ports.transforms)
                           m_ports.transforms->showChanges();
                   },
                   [&](const ShortcutRoute::TransformBusy&) { m_ports.showNotice(NoticeKind::transformRunning); },
               },
        route.value);
}

void ShortcutHitRouter::rerouteAsIdle(
    ShortcutAction action, const std::optional<std::string>& customTransformId, const Held& held)
{
    // Rebuilt as a fresh press and routed with the dictation given as idle instead of its real
    // state. Command mode and a running transform are still read as they are now.
    const ShortcutHit fresh {action, ShortcutPhase::down, customTransformId};
    performAll(KeyRouter::route(fresh, KeyRouter::Dictation::idle,
                   m_command.isActive() ? KeyRouter::CommandMode::active : KeyRouter::CommandMode::inactive,
                   transformRunning() ? KeyRouter::TransformRun::running : KeyRouter::TransformRun::none),
        fresh, held);
    updateBusyFlag();
}

void ShortcutHitRouter::inTargetApplication(std::function<void()> work)
{
    // Another application already has the focus, so nothing needs to wait. Otherwise the work is
    // delayed to give the focus change time to happen.
    if (!m_ports.isActive()) {
        work();
        return;
    }
    m_ports.deactivate();
    m_ports.after(deactivationDelay, m_alive.weakly(std::move(work)));
}

void ShortcutHitRouter::pressEnter(const Held& held)
{
    const ShortcutSet set = m_monitor.set();
    // Widened to both sides for the match only: a chord written with left shift also matches when
    // right shift is held.
    const Held either = eitherSide(held);
    std::set<Modifier> extra;
    for (const KeyChord& chord : set.chords(ShortcutAction::pressEnter)) {
        if (std::includes(either.begin(), either.end(), chord.modifiers.begin(), chord.modifiers.end())) {
            // Computed from the keys really held, not the widened set, which would add twins
            // nobody pressed. The first matching chord decides; with no match, `extra` stays
            // empty.
            extra = PressEnterBinding::extraModifiers(held, chord);
            break;
        }
    }
    m_dictation.pressEnter(extra);
}

void ShortcutHitRouter::otherKey()
{
    const bool commandHeld = m_monitor.isDown(ShortcutAction::command);
    const auto routes = KeyRouter::routeOtherKey(commandHeld ? KeyRouter::CommandHeld::yes : KeyRouter::CommandHeld::no,
        m_command.isActive() ? KeyRouter::CommandMode::active : KeyRouter::CommandMode::inactive);
    // The hit only fills the parameter: no key made one here, and the routes were already chosen
    // from the command key and command mode.
    performAll(routes, ShortcutHit {ShortcutAction::command, ShortcutPhase::down, std::nullopt}, {});
}

bool ShortcutHitRouter::transformRunning() const
{
    // An absent runner or an empty isRunning counts as not running.
    return m_ports.transforms && m_ports.transforms->isRunning && m_ports.transforms->isRunning();
}

ShortcutHitRouter::Held ShortcutHitRouter::eitherSide(const Held& held)
{
    // Works on a copy, so the loop walks only the modifiers really held. Holding left shift gives
    // both shifts, and a modifier without a twin is kept alone.
    Held both = held;
    for (const Modifier modifier : held) {
        if (const auto twin = Modifiers::otherSide(modifier))
            both.insert(*twin);
    }
    return both;
}

} // namespace zorvi
