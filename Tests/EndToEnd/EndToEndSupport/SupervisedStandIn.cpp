/*
 * Sets up a service process and a socket client that share one token and one port, and takes them
 * down again. The supervisor starts last, once its health check has a client to ask; connecting
 * that client is left to the test. get and post go to the service directly with the same port and
 * token, so they do not depend on the client's connection.
 */
#include "EndToEndSupport/SupervisedStandIn.h"

#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace zorvi::test {

using app::ServerClient;
using app::ServerClientOptions;
using app::ServerSupervisor;

SupervisedStandIn::SupervisedStandIn()
    : m_token(StandInServer::makeToken('f'))
    , m_port(StandInServer::freePort())
{
    const QString serverDir = m_support.filePath(QStringLiteral("server"));
    StandInServer::installInto(serverDir);
    m_supervisor = std::make_unique<ServerSupervisor>(
        ServerSupervisor::Config {StandInServer::nodePath(), serverDir, m_token, m_port,
            m_support.filePath(QStringLiteral("server.pid")), m_support.filePath(QStringLiteral("server.log")),
            m_support.filePath(QStringLiteral("profiles"))},
        Diagnostics::standardError());

    ServerClientOptions options;
    options.after = [](Seconds delay, std::function<void()> work) {
        // Multiplying seconds by 100 instead of 1000 gives a tenth of the delay in milliseconds: 2
        // s becomes 200 ms.
        QTimer::singleShot(static_cast<int>(delay.count() * 100), std::move(work));
    };
    options.deviceId = [] { return std::string("end-to-end-device"); };
    m_client = ServerClient::forLocalServer(m_port, m_token, std::move(options));
    // The raw pointer takes no share in the client, so the check holds only while m_client lives;
    // the destructor stops the supervisor before the members go.
    m_supervisor->isHealthy = [client = m_client.get()] { return client->isReady(); };
    m_supervisor->start();
}

SupervisedStandIn::~SupervisedStandIn()
{
    m_client->disconnect();
    m_supervisor->stop();
    // The temporary folder the server was installed in goes with the members after this body, so
    // the process is given time to end first.
    waitUntil([this] { return !m_supervisor->serverProcessId(); });
}

QJsonObject SupervisedStandIn::get(const QString& path) const
{
    return StandInServer::request(m_port, m_token, "GET", path, {});
}

QJsonObject SupervisedStandIn::post(const QString& path, const QJsonObject& body) const
{
    return StandInServer::request(m_port, m_token, "POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

std::vector<std::string> SupervisedStandIn::receivedTypes() const
{
    std::vector<std::string> types;
    for (const QJsonValue connection : get(QStringLiteral("/test/received"))[QStringLiteral("connections")].toArray()) {
        for (const QJsonValue frame : connection[QStringLiteral("frames")].toArray()) {
            if (frame[QStringLiteral("type")].isString())
                types.push_back(frame[QStringLiteral("type")].toString().toStdString());
        }
    }
    return types;
}

} // namespace zorvi::test
