#pragma once

#include <QDBusConnection>
#include <QObject>

#include <string>

namespace zorvi::app {

// Tells the user through the desktop's notification service
// (org.freedesktop.Notifications), which the desktop's shell draws without
// ever taking the keyboard: the way notices reach a user where the indicator
// can show no window. Each notification replaces the one before. Nothing
// happens on a desktop without the service. Main thread.
class DesktopNotifications final : public QObject {
    Q_OBJECT

public:
    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    void tell(const std::string& title, const std::string& body);

private:
    QDBusConnection m_bus;
    // The service's id of the last notification, which the next one replaces.
    uint m_shown {0};
};

} // namespace zorvi::app
