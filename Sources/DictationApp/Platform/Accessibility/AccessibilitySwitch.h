#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QDBusPendingCallWatcher;

namespace zorvi {

// Follows the session's accessibility switch (org.a11y.Status IsEnabled) by
// the bus launcher's change signal, so that a search for the focused field
// no longer asks the session bus at every dictation's start. Made and used
// on the main thread; `known` may be read from any thread. While none
// follows, or the launcher has not answered yet or has just been replaced,
// nothing is known and the switch is asked as before.
class AccessibilitySwitch final : public QObject {
    Q_OBJECT

public:
    explicit AccessibilitySwitch(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~AccessibilitySwitch() override;

    // The switch as last announced by the followed launcher.
    static std::optional<bool> known();
    // After our own change of the switch: unknown until the launcher says it again.
    static void askAgain();

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void ownerChanged();
    void answered(QDBusPendingCallWatcher* call);

private:
    void ask();

    QDBusConnection m_bus;
};

} // namespace zorvi
