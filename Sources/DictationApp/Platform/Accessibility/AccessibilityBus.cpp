#include "Platform/Accessibility/AccessibilityBus.h"

#include "Platform/Accessibility/AccessibilitySwitch.h"
#include "Platform/Accessibility/AtSpi.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>

#include <optional>

namespace zorvi::AccessibilityBus {

namespace {

constexpr int callTimeoutMs = 250;
// Turning the switch on answers the user's own press: on a busy machine the
// launcher's answer came after a question's time-out, and the user was told it
// had failed when it had not.
constexpr int switchTimeoutMs = 2000;

QDBusMessage statusCall(const QString& method)
{
    auto call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), method);
    call << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    return call;
}

} // namespace

bool switchedOn()
{
    return SwitchQuestion().on();
}

struct SwitchQuestion::Pending {
    std::optional<bool> known {};
    std::optional<QDBusPendingCall> call {};
};

SwitchQuestion::SwitchQuestion()
    : SwitchQuestion(callTimeoutMs)
{ }

SwitchQuestion::SwitchQuestion(int timeoutMs)
    : m_pending(std::make_unique<Pending>())
{
    // A followed switch is known without a round trip through the session bus.
    m_pending->known = AccessibilitySwitch::known();
    if (m_pending->known)
        return;
    auto bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        m_pending->call = bus.asyncCall(statusCall(QStringLiteral("Get")), timeoutMs);
}

SwitchQuestion::~SwitchQuestion() = default;

bool SwitchQuestion::on()
{
    if (m_pending->known)
        return *m_pending->known;
    if (!m_pending->call)
        return false;
    m_pending->call->waitForFinished();
    const QDBusMessage reply = m_pending->call->reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool isEnabled()
{
    return switchedOn() && AtSpi::Lock().connected();
}

bool switchOn()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto set = statusCall(QStringLiteral("Set"));
    set << QVariant::fromValue(QDBusVariant(true));
    const auto reply = bus.call(set, QDBus::Block, switchTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return false;
    AccessibilitySwitch::askAgain();
    return SwitchQuestion(switchTimeoutMs).on();
}

} // namespace zorvi::AccessibilityBus
