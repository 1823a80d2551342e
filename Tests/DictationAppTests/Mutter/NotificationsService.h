#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace zorvi::test {

// The desktop's notification service (org.freedesktop.Notifications) on the
// private session bus, as a desktop's shell offers it: it keeps what it was
// asked to show, as "TITLE: BODY", and shows nothing. Ended with the value.
class NotificationsService final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    NotificationsService();
    ~NotificationsService() override;

    // It holds the service's name on the session bus.
    bool serving() const { return m_serving; }
    const QStringList& shown() const { return m_shown; }

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);

private:
    QStringList m_shown;
    uint m_last {0};
    bool m_serving {false};
};

} // namespace zorvi::test
