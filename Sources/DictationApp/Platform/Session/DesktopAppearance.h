#pragma once

#include "Platform/Session/Appearance.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

namespace zorvi::app {

// The desktop's colour scheme, as the settings portal tells it
// ("org.freedesktop.appearance" "color-scheme": 1 prefers dark, 0 and 2
// light). Light until the portal answers, and light when there is no portal;
// later changes arrive through the portal's SettingChanged signal.
class DesktopAppearance final : public QObject {
    Q_OBJECT

public:
    explicit DesktopAppearance(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    Appearance appearance() const { return m_appearance; }
    // Whether the portal has answered at least once.
    bool answered() const { return m_answered; }

    // The scheme's portal value as an appearance; anything but 1 is light.
    static Appearance fromColorScheme(uint value);

Q_SIGNALS:
    void changed(Appearance appearance);

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void read();
    void set(Appearance appearance);

    QDBusConnection m_bus;
    Appearance m_appearance {Appearance::light};
    bool m_answered {false};
};

} // namespace zorvi::app
