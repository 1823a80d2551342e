#include "SeatKeyboard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

namespace zorvi::test {

namespace {

const QString service = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString sessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
// evdev's left Shift.
constexpr uint leftShift = 42;

bool called(const QDBusMessage& reply, QString& problem)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    problem = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
    return false;
}

} // namespace

SeatKeyboard::SeatKeyboard()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage created = bus.call(QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), service, QStringLiteral("CreateSession")));
    if (!called(created, m_problem) || created.arguments().isEmpty())
        return;
    m_session = created.arguments().constFirst().value<QDBusObjectPath>().path();
    if (!called(bus.call(QDBusMessage::createMethodCall(service, m_session, sessionInterface, QStringLiteral("Start"))),
            m_problem))
        return;
    bool pressed = true;
    for (const bool down : {true, false}) {
        QDBusMessage key = QDBusMessage::createMethodCall(
            service, m_session, sessionInterface, QStringLiteral("NotifyKeyboardKeycode"));
        key << leftShift << down;
        pressed = called(bus.call(key), m_problem) && pressed;
    }
    m_ready = pressed;
}

SeatKeyboard::~SeatKeyboard()
{
    if (!m_session.isEmpty())
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(service, m_session, sessionInterface, QStringLiteral("Stop")));
}

} // namespace zorvi::test
