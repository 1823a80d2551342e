#pragma once

#include "Service/RetryBackoff.h"
#include "Support/AliveGuard.h"
#include "Support/Diagnostics.h"
#include "Support/TimerLimits.h"

#include <functional>

namespace zorvi {

class ServerProcessPort;

// Keeps the built-in server running: looks at each launched server until it
// answers, waits for one still starting (longer at each look), ends one that
// has hung (asking first, killing it when it has not ended after a grace)
// and launches again after every exit, with the back-off. Main thread only.
class ServerWatch {
public:
    enum class State {
        // Nothing launched.
        idle,
        // The first server has not answered yet and is waited for.
        starting,
        // The server answered.
        running,
        // A server is being ended, or one is launched again after an end.
        restarting,
    };

    struct Timing {
        // The first look after a launch; later looks come later (`ServerSupervisorPolicy::healthCheckDelay`).
        Seconds firstLook {15.0};
        // A server asked to end that has not ended this long after is killed:
        // one whose event loop is blocked never runs its handler of the request.
        Seconds killGrace {5.0};
    };

    ServerWatch(ServerProcessPort& process, Diagnostics diagnostics, Now now, After after, Timing timing);
    ServerWatch(const ServerWatch&) = delete;
    ServerWatch& operator=(const ServerWatch&) = delete;

    // Told as the watch ends a server that does not answer.
    std::function<void()> onEnding;

    // Launches a server; each exit from now on launches the next.
    void start();
    // For good: no launch and no look from now on.
    void stop();

    // A launched server process runs.
    void launched();
    // The running server process ended, or a launch never started one.
    void exited();

    State state() const { return m_state; }

private:
    void look(int launch);
    void end(int launch, bool hung);
    void lookLater(Seconds delay);

    ServerProcessPort& m_process;
    Diagnostics m_diagnostics;
    Now m_now;
    After m_after;
    Timing m_timing;
    State m_state {State::idle};
    bool m_stopped {true};
    bool m_running {false};
    // Counts the launches; a look or kill meant for an earlier one does nothing.
    int m_launch {0};
    TimePoint m_launchedAt {};
    RetryBackoff m_backoff;
    // Looks in a row that found a server not answering but still starting (`ServerSupervisorPolicy`).
    int m_slowLooks {0};
    // The running server's CPU time at the last look (0 at its launch).
    Seconds m_lastCpuTime {0};
    AliveGuard m_alive;
};

} // namespace zorvi
