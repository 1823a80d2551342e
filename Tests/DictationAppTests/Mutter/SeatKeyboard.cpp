/*
 * Types key chords through Mutter's RemoteDesktop interface on the session bus. The constructor
 * creates a session, starts it and taps Shift as a trial; press then sends each key as a blocking
 * call on that session's path, and the destructor stops it. Failed calls leave their error text in
 * m_problem, which later successes don't clear.
 */
#include "SeatKeyboard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <iterator>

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
    // Kept before Start, so the destructor also stops a session that failed to start.
    m_session = created.arguments().constFirst().value<QDBusObjectPath>().path();
    if (!called(bus.call(QDBusMessage::createMethodCall(service, m_session, sessionInterface, QStringLiteral("Start"))),
            m_problem))
        return;
    m_ready = press({leftShift});
}

bool SeatKeyboard::press(std::initializer_list<unsigned> chord)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto key = [&](unsigned code, bool down) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            service, m_session, sessionInterface, QStringLiteral("NotifyKeyboardKeycode"));
        call << static_cast<uint>(code) << down;
        return called(bus.call(call), m_problem);
    };
    bool pressed = true;
    // The call stands left of && so that one failure doesn't skip the remaining keys.
    for (const unsigned code : chord)
        pressed = key(code, true) && pressed;
    // Released in reverse, even after a failed press, so no key is left without its release call:
    // {42, 30} sends 42 down, 30 down, 30 up, 42 up.
    for (auto code = std::rbegin(chord); code != std::rend(chord); ++code)
        pressed = key(*code, false) && pressed;
    return pressed;
}

SeatKeyboard::~SeatKeyboard()
{
    if (!m_session.isEmpty())
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(service, m_session, sessionInterface, QStringLiteral("Stop")));
}

} // namespace zorvi::test
