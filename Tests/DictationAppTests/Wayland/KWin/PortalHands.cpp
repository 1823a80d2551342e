/*
 * Presses and releases keys through the desktop portal's remote desktop, on a bus connection of
 * its own. The constructor goes through CreateSession, SelectDevices and Start in that order, each
 * by way of request, which turns the portal's later Response signal into a return value. Any step
 * that fails ends the setup, and key sends nothing unless the setup completed. The destructor
 * closes the session before it gives up the connection.
 */
#include "PortalHands.h"

#include "AppTestSupport/EventLoop.h"
#include "Platform/Session/DesktopPortal.h"

#include <QDBusMessage>
#include <QDBusObjectPath>

namespace zorvi::test {

namespace {

const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
constexpr uint keyboardDevice = 1;

} // namespace

PortalHands::PortalHands()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("zorvi-test-hands")))
{
    const auto created = request(QStringLiteral("CreateSession"),
        {QVariantMap {{QStringLiteral("handle_token"), QStringLiteral("hands1")},
            {QStringLiteral("session_handle_token"), QStringLiteral("hands")}}},
        QStringLiteral("hands1"));
    if (!created)
        return;
    const QVariant handle = created->value(QStringLiteral("session_handle"));
    // The handle may arrive as an object path or as a plain string; both are accepted.
    m_session = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
    const QVariant session = QVariant::fromValue(QDBusObjectPath(m_session));
    if (!request(QStringLiteral("SelectDevices"),
            {session,
                QVariantMap {{QStringLiteral("handle_token"), QStringLiteral("hands2")},
                    {QStringLiteral("types"), keyboardDevice}}},
            QStringLiteral("hands2")))
        return;
    const auto started = request(QStringLiteral("Start"),
        {session, QString(), QVariantMap {{QStringLiteral("handle_token"), QStringLiteral("hands3")}}},
        QStringLiteral("hands3"));
    // The granted devices are a bit mask: 3 holds the keyboard bit, 2 does not, and then no key
    // may be sent.
    m_ready = started && (started->value(QStringLiteral("devices")).toUInt() & keyboardDevice) != 0;
}

PortalHands::~PortalHands()
{
    if (!m_session.isEmpty())
        m_bus.call(QDBusMessage::createMethodCall(
            DesktopPortal::service, m_session, DesktopPortal::sessionInterface, QStringLiteral("Close")));
    QDBusConnection::disconnectFromBus(QStringLiteral("zorvi-test-hands"));
}

std::optional<QVariantMap> PortalHands::request(
    const QString& method, const QVariantList& arguments, const QString& token)
{
    // The path is derived from the token, which must equal the handle_token in the arguments;
    // otherwise the wait below listens on the wrong object.
    const QString path = DesktopPortal::requestPath(m_bus, token);
    // Cleared so that the answer to an earlier request cannot end this wait.
    m_response.reset();
    // Connected before the call is made, since the response could otherwise be emitted before
    // anyone listens.
    m_bus.connect(DesktopPortal::service, path, DesktopPortal::requestInterface, QStringLiteral("Response"), this,
        SLOT(answered(uint, QVariantMap)));
    QDBusMessage call
        = QDBusMessage::createMethodCall(DesktopPortal::service, DesktopPortal::path, remoteDesktop, method);
    call.setArguments(arguments);
    const bool sent
        = m_bus.call(call).type() == QDBusMessage::ReplyMessage && waitUntil([this] { return m_response.has_value(); });
    m_bus.disconnect(DesktopPortal::service, path, DesktopPortal::requestInterface, QStringLiteral("Response"), this,
        SLOT(answered(uint, QVariantMap)));
    // The method's reply only says that the request was taken; the outcome is the response code,
    // where 0 is success and other values mean cancelled or ended.
    if (!sent || *m_response != 0)
        return std::nullopt;
    return m_results;
}

void PortalHands::answered(uint response, const QVariantMap& results)
{
    m_response = response;
    m_results = results;
}

bool PortalHands::key(int code, bool pressed)
{
    if (!m_ready)
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        DesktopPortal::service, DesktopPortal::path, remoteDesktop, QStringLiteral("NotifyKeyboardKeycode"));
    // The state is sent as an unsigned integer, 1 for pressed and 0 for released, so a full stroke
    // takes two calls.
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariantMap {} << code << uint {pressed ? 1U : 0U};
    return m_bus.call(call).type() == QDBusMessage::ReplyMessage;
}

} // namespace zorvi::test
