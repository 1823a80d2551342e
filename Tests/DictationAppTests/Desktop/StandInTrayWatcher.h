#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <mutex>

namespace zorvi::test {

// The tray host's side of the StatusNotifierItem protocol, as a panel runs
// it: the watcher at "org.kde.StatusNotifierWatcher" that items register
// with, saying that a host shows them. It runs on a thread of its own with a
// bus connection of its own, so that the application under test can call it
// synchronously from the main thread.
class StandInTrayWatcher final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    // Made on `thread` (running), where it claims the watcher's name; none when the bus refused.
    static StandInTrayWatcher* startOn(QThread& thread);
    // Gives the name back and deletes the watcher on its thread; waits for both.
    void finish();

    QStringList registeredItems() const;
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    StandInTrayWatcher() = default;

    mutable std::mutex m_lock;
    QStringList m_items;
    bool m_registered {false};
};

// A watcher started on a thread of its own for as long as this lives.
class RunningTrayWatcher final {
public:
    RunningTrayWatcher()
    {
        m_thread.start();
        m_watcher = StandInTrayWatcher::startOn(m_thread);
    }
    ~RunningTrayWatcher()
    {
        if (m_watcher)
            m_watcher->finish();
        m_thread.quit();
        m_thread.wait();
    }
    RunningTrayWatcher(const RunningTrayWatcher&) = delete;
    RunningTrayWatcher& operator=(const RunningTrayWatcher&) = delete;

    // None when the bus refused the watcher's name.
    StandInTrayWatcher* watcher() const { return m_watcher; }

private:
    QThread m_thread;
    StandInTrayWatcher* m_watcher {nullptr};
};

} // namespace zorvi::test
