/*
 * Hands audio, socket messages and ticks to the two controllers and the optional steps, and tells
 * whether the tick still has work. Audio goes to one controller, chosen anew for each report,
 * whereas messages and ticks reach both, the dictation first.
 */
#include "Routing/EngineEvents.h"

#include "Command/CommandController.h"
#include "Dictation/DictationController.h"
#include "KeyTap/HotkeyMonitor.h"

#include <algorithm>

namespace zorvi {

namespace {

void runIfGiven(const std::function<void()>& step)
{
    // Calling an empty std::function throws std::bad_function_call, so a step left out is passed
    // over here.
    if (step)
        step();
}

} // namespace

EngineEvents::EngineEvents(
    DictationController& dictation, CommandController& command, HotkeyMonitor& monitor, TickSteps steps)
    : m_dictation(dictation)
    , m_command(command)
    , m_monitor(monitor)
    , m_steps(std::move(steps))
{ }

void EngineEvents::audioChunk(const Bytes& chunk)
{
    if (m_command.isActive())
        m_command.handle(CommandEvent {CommandEvent::AudioChunk {chunk}});
    else
        m_dictation.handle(ControllerEvent::AudioChunk {chunk});
}

void EngineEvents::audioError(const std::string& message)
{
    if (!m_command.isActive())
        m_dictation.handle(ControllerEvent::AudioError {message});
}

void EngineEvents::serverMessage(const ServerMessage& message)
{
    m_dictation.handle(ControllerEvent::Server {message});
    m_command.handle(CommandEvent {CommandEvent::Server {message}});
}

void EngineEvents::tick()
{
    // Both controllers take the tick before the busy flag is read below, so a dictation that ends
    // on this tick is already reported as idle.
    m_dictation.handle(ControllerEvent::Signal::tick);
    m_command.handle(CommandEvent {CommandEvent::Tick {}});
    runIfGiven(m_steps.transforms);
    // The tap's thread reads it to decide what to swallow.
    m_monitor.setDictationBusy(m_dictation.state() != DictationController::State::idle);
    runIfGiven(m_steps.historyStore);
    runIfGiven(m_steps.historySync);
    for (const auto& device : m_steps.devices)
        runIfGiven(device);
    runIfGiven(m_steps.restartWhenIdle);
}

bool EngineEvents::atRest() const
{
    if (m_dictation.awaitsTick() || m_command.isActive())
        return false;
    // A running transform counts only through an entry of `awaiting`.
    return std::none_of(m_steps.awaiting.begin(), m_steps.awaiting.end(),
        [](const std::function<bool()>& awaits) { return awaits && awaits(); });
}

} // namespace zorvi
