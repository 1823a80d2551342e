#pragma once

#include "Support/Clock.h"

#include <optional>

namespace zorvi {

// The built-in server's child process, as its watch learns of it and acts on it.
class ServerProcessPort {
public:
    virtual ~ServerProcessPort() = default;

    // Starts a new server process; its start and end are told to the watch.
    virtual void launch() = 0;
    // Whether the dictation socket to the running server is ready.
    virtual bool answers() = 0;
    // Whether the running server holds its listening port.
    virtual bool listens() = 0;
    // The CPU time the running server has used so far; nothing when it cannot be read.
    virtual std::optional<Seconds> cpuTime() = 0;
    // Asks the running server to end (SIGTERM).
    virtual void terminate() = 0;
    // Ends the running server without asking (SIGKILL).
    virtual void kill() = 0;
};

} // namespace zorvi
