#pragma once

#include "Ports/NetworkPort.h"

namespace zorvi {

// A network whose reachability the test sets; online by default.
class InMemoryNetwork final : public NetworkPort {
public:
    bool isOnline() const override { return m_online; }
    void setOnline(bool online) { m_online = online; }

private:
    bool m_online {true};
};

} // namespace zorvi
