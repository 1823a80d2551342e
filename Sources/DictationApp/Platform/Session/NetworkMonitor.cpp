/*
 * Takes the reachability once at construction, then follows the backend's change signal, so that
 * asking for the state only reads a stored flag.
 */
#include "Platform/Session/NetworkMonitor.h"

namespace zorvi::app {

NetworkMonitor::NetworkMonitor()
    : m_context(std::make_unique<QObject>())
{
    QNetworkInformation::loadDefaultBackend();
    QNetworkInformation* information = QNetworkInformation::instance();
    if (!information)
        return;
    m_online = isOnline(information->reachability());
    // The lambda holds this monitor; destroying the context object ends the connection with it.
    QObject::connect(information, &QNetworkInformation::reachabilityChanged, m_context.get(),
        [this](QNetworkInformation::Reachability reachability) { m_online = isOnline(reachability); });
}

NetworkMonitor::~NetworkMonitor() = default;

bool NetworkMonitor::isOnline(QNetworkInformation::Reachability reachability)
{
    return reachability != QNetworkInformation::Reachability::Disconnected;
}

} // namespace zorvi::app
