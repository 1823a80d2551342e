#pragma once

#include "Support/Bytes.h"

#include <functional>
#include <string>
#include <vector>

namespace zorvi {

class CommandController;
class DictationController;
class HotkeyMonitor;
struct ServerMessage;

// Where the capture's, the socket's and the timer's reports go: audio to
// command mode while it is active and to the dictation otherwise, every
// socket message to both, and the 0.5 s tick to every part that keeps time,
// in a fixed order. Main thread only.
class EngineEvents final {
public:
    // The tick's steps after both controllers; a missing one is skipped.
    struct TickSteps {
        std::function<void()> transforms {};
        std::function<void()> historyStore {};
        std::function<void()> historySync {};
        // The delayed reactions of the mute controller and the microphones.
        std::vector<std::function<void()>> devices {};
        // Last: the restart into a downloaded update once the application is idle.
        std::function<void()> restartWhenIdle {};
        // Whether a part has work of its own to time (a delayed reaction, a
        // change to send, an update waiting for idle); a missing one has none.
        std::vector<std::function<bool()>> awaiting {};
    };

    EngineEvents(DictationController& dictation, CommandController& command, HotkeyMonitor& monitor, TickSteps steps);

    void audioChunk(const Bytes& chunk);
    // Dropped while command mode is active.
    void audioError(const std::string& message);
    void serverMessage(const ServerMessage& message);
    // The dictation, command mode, the transform runner, the tap's busy flag,
    // the history store, the history sync, the devices, the restart check.
    void tick();
    // Nothing to time until something happens: no dictation or command under
    // way, no transform running, no part awaiting its tick. Then the tick may
    // come seldom; whatever happens on the main thread makes it frequent again.
    bool atRest() const;

private:
    DictationController& m_dictation;
    CommandController& m_command;
    HotkeyMonitor& m_monitor;
    TickSteps m_steps;
};

} // namespace zorvi
