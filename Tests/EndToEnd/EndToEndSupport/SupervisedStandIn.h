#pragma once

#include "Adapters/Service/ServerClient.h"
#include "Adapters/Service/ServerSupervisor.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace zorvi::test {

// The stand-in service as the application runs it: a copy in an
// application-support folder of its own, started and restarted by the real
// supervisor, with the real socket client pointed at it. The client waits a
// tenth of its usual reconnect delays, so a restarted service is found soon.
class SupervisedStandIn {
public:
    SupervisedStandIn();
    // Stops the supervisor for good and waits until its server has ended.
    ~SupervisedStandIn();
    SupervisedStandIn(const SupervisedStandIn&) = delete;
    SupervisedStandIn& operator=(const SupervisedStandIn&) = delete;

    app::ServerSupervisor& supervisor() { return *m_supervisor; }
    const std::shared_ptr<app::ServerClient>& client() const { return m_client; }
    QString filePath(const QString& name) const { return m_support.filePath(name); }

    // The service's test hooks.
    QJsonObject get(const QString& path) const;
    QJsonObject post(const QString& path, const QJsonObject& body) const;
    // The types of the text frames the service received, in order, over all connections.
    std::vector<std::string> receivedTypes() const;

private:
    QTemporaryDir m_support;
    std::string m_token;
    int m_port {0};
    std::unique_ptr<app::ServerSupervisor> m_supervisor;
    std::shared_ptr<app::ServerClient> m_client;
};

} // namespace zorvi::test
