#pragma once

#include <QDBusConnection>
#include <QObject>

namespace zorvi::app {

// Tells when the machine has woken from sleep: logind's PrepareForSleep
// signal on the system bus, whose argument is false once the machine is back.
// Without a system bus (or logind) it never reports.
class SleepWatch final : public QObject {
    Q_OBJECT

public:
    explicit SleepWatch(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

    bool watching() const { return m_watching; }

Q_SIGNALS:
    void woke();

private Q_SLOTS:
    void prepareForSleep(bool starting);

private:
    bool m_watching {false};
};

} // namespace zorvi::app
