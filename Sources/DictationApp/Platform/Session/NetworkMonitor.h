#pragma once

#include "Ports/NetworkPort.h"

#include <QNetworkInformation>
#include <QObject>
#include <memory>

namespace zorvi::app {

// Whether the machine has a usable network, from the platform's reachability
// backend. Until the backend says otherwise (or when there is none) the
// machine counts as online. Main thread only.
class NetworkMonitor final : public NetworkPort {
public:
    NetworkMonitor();
    ~NetworkMonitor() override;

    bool isOnline() const override { return m_online; }

    // Only a disconnected machine is offline: a local or site network may
    // still reach the service, and an unknown state must not block dictation.
    static bool isOnline(QNetworkInformation::Reachability reachability);

private:
    bool m_online {true};
    std::unique_ptr<QObject> m_context;
};

} // namespace zorvi::app
