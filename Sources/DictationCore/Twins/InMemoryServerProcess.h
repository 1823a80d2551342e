#pragma once

#include "Service/ServerProcessPort.h"

#include <functional>

namespace zorvi {

// A server process whose answers the test sets; it counts what it was asked
// to do, and calls `onLaunch`, `onTerminate` or `onKill` where the test lets
// it start or end.
class InMemoryServerProcess final : public ServerProcessPort {
public:
    void launch() override
    {
        ++launches;
        if (onLaunch)
            onLaunch();
    }
    bool answers() override { return answering; }
    bool listens() override { return listening; }
    std::optional<Seconds> cpuTime() override { return cpu; }
    void terminate() override
    {
        ++terminations;
        if (onTerminate)
            onTerminate();
    }
    void kill() override
    {
        ++kills;
        if (onKill)
            onKill();
    }

    bool answering {false};
    bool listening {false};
    std::optional<Seconds> cpu {Seconds {0}};
    std::function<void()> onLaunch;
    std::function<void()> onTerminate;
    std::function<void()> onKill;
    int launches {0};
    int terminations {0};
    int kills {0};
};

} // namespace zorvi
