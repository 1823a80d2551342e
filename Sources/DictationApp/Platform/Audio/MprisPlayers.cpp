/*
 * Finds MPRIS players on the session bus and exchanges blocking messages with them. A status
 * question or a command first checks that the name is registered, then sends with a time limit, so
 * an absent player costs no wait for an answer. Failures come back as an empty result or false.
 */
#include "Platform/Audio/MprisPlayers.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace zorvi::app::MprisPlayers {

namespace {

constexpr auto objectPath = "/org/mpris/MediaPlayer2";
constexpr auto playerInterface = "org.mpris.MediaPlayer2.Player";
// A player that hangs must not hold the dictation up.
constexpr int callTimeoutMs {1000};

} // namespace

QStringList running()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The interface pointer is null without a bus connection, so both are tested before it is
    // used.
    if (!bus.isConnected() || !bus.interface())
        return {};
    QStringList players;
    for (const QString& name : bus.interface()->registeredServiceNames().value()) {
        if (name.startsWith(busPrefix))
            players << name;
    }
    return players;
}

bool isRunning(const QString& busName)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(busName).value();
}

std::optional<QString> playbackStatus(const QString& busName)
{
    if (!isRunning(busName))
        return std::nullopt;
    QDBusMessage request
        = QDBusMessage::createMethodCall(busName, objectPath, "org.freedesktop.DBus.Properties", "Get");
    request << QString(playerInterface) << QString("PlaybackStatus");
    // The player may quit between the check above and this message; without this the bus could
    // launch it again.
    request.setAutoStartService(false);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(request, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // Properties.Get wraps its answer in a D-Bus variant, which has to be unwrapped before the
    // type can be tested.
    const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

bool call(const QString& busName, const QString& method)
{
    if (!isRunning(busName))
        return false;
    QDBusMessage request = QDBusMessage::createMethodCall(busName, objectPath, playerInterface, method);
    request.setAutoStartService(false);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(request, QDBus::Block, callTimeoutMs);
    // A timeout or a refusal arrives as an error message and gives false.
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace zorvi::app::MprisPlayers
