/*
 * Follows the session's accessibility switch over D-Bus and keeps the last known value in a
 * process-wide atomic, so that readers need no round trip. An instance subscribes to changes,
 * watches the service's owner and then asks for the current value. Answers and signals update the
 * shared state only while their instance is the registered follower. Whenever the value may be out
 * of date, the state returns to unknown until a new answer arrives.
 */
#include "Platform/Accessibility/AccessibilitySwitch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMetaObject>

#include <atomic>

namespace zorvi {

namespace {

const QString launcher = QStringLiteral("org.a11y.Bus");
const QString launcherPath = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString switchName = QStringLiteral("IsEnabled");

// Unknown is a state of its own, so that a missing answer is not taken for off.
enum class Switch { unknown, off, on };

// Written on the main thread only; read by every search.
std::atomic<Switch>& state()
{
    static std::atomic<Switch> current {Switch::unknown};
    return current;
}

// Only the one follower made last writes the state.
std::atomic<AccessibilitySwitch*>& follower()
{
    static std::atomic<AccessibilitySwitch*> current {nullptr};
    return current;
}

Switch from(bool on)
{
    return on ? Switch::on : Switch::off;
}

} // namespace

AccessibilitySwitch::AccessibilitySwitch(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    // Subscribed before asking, so that no change falls between the answer and the first signal.
    const bool subscribed = m_bus.connect(launcher, launcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    // Without the signal a stored value could go stale unnoticed, so this instance never registers
    // and the state is left as it was.
    if (!subscribed)
        return;
    // A launcher that ends or is replaced takes what it said with it.
    auto* owner = new QDBusServiceWatcher(launcher, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, &AccessibilitySwitch::ownerChanged);
    // Registered before asking, because answered drops a reply to any instance that is not the
    // follower. An earlier follower is displaced here, and its late replies no longer count.
    follower() = this;
    state() = Switch::unknown;
    ask();
}

AccessibilitySwitch::~AccessibilitySwitch()
{
    AccessibilitySwitch* self = this;
    // The exchange succeeds only if this instance is still the follower. If A was displaced by B,
    // destroying A leaves B and its state untouched.
    if (follower().compare_exchange_strong(self, nullptr))
        state() = Switch::unknown;
}

std::optional<bool> AccessibilitySwitch::known()
{
    switch (state().load()) {
    case Switch::on:
        return true;
    case Switch::off:
        return false;
    case Switch::unknown:
        break;
    }
    // No value tells the caller to ask the bus itself, as SwitchQuestion does.
    return std::nullopt;
}

void AccessibilitySwitch::askAgain()
{
    AccessibilitySwitch* current = follower().load();
    if (!current)
        return;
    // Cleared at once, ahead of the queued question, so that a caller who looks right after
    // switching on does not get the old off. Without a follower there is nothing to clear.
    state() = Switch::unknown;
    // Queued, so that the question runs in the follower's own thread, from its event loop.
    QMetaObject::invokeMethod(current, &AccessibilitySwitch::ask, Qt::QueuedConnection);
}

void AccessibilitySwitch::ask()
{
    auto call = QDBusMessage::createMethodCall(
        launcher, launcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << statusInterface << switchName;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &AccessibilitySwitch::answered);
}

void AccessibilitySwitch::answered(QDBusPendingCallWatcher* call)
{
    // The watcher is still emitting its signal here, so it is deleted later.
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // Without an answer the switch stays unknown and every search asks it.
    if (follower().load() == this && reply.isValid())
        state() = from(reply.value().variant().toBool());
}

void AccessibilitySwitch::propertiesChanged(
    const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    if (interface != statusInterface || follower().load() != this)
        return;
    // The signal either carries the new value or merely lists the property as invalidated. In the
    // second case the old value is void and has to be asked for again.
    if (const auto found = changed.find(switchName); found != changed.end())
        state() = from(found->toBool());
    else if (invalidated.contains(switchName)) {
        state() = Switch::unknown;
        ask();
    }
}

void AccessibilitySwitch::ownerChanged()
{
    if (follower().load() != this)
        return;
    // Unknown comes first, so that the former owner's value is not served while the question is
    // under way; if no answer comes, it stays unknown.
    state() = Switch::unknown;
    ask();
}

} // namespace zorvi
