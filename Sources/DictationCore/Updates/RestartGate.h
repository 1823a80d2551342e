#pragma once

namespace zorvi {

// Holds a restart into an update that was asked for while the application
// was busy, until it becomes idle.
struct RestartGate {
    bool queued {false};

    // Whether to restart now: only when idle; a busy request is queued.
    bool request(bool isIdle)
    {
        queued = !isIdle;
        return isIdle;
    }

    // Whether a queued restart is due now; the queue is then empty.
    bool becameIdle()
    {
        const bool was = queued;
        queued = false;
        return was;
    }

    bool operator==(const RestartGate&) const = default;
};

} // namespace zorvi
