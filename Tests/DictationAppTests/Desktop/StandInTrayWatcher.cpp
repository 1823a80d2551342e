/*
 * Runs a tray watcher on the session bus from a thread the caller supplies. Creation and teardown
 * are posted to that thread and waited for, and both find the same bus connection by its name.
 * Registrations arriving there go into a list under a mutex, which other threads read as a copy.
 */
#include "Desktop/StandInTrayWatcher.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMetaObject>

namespace zorvi::test {

namespace {
const QString trayWatcherConnectionName = QStringLiteral("zorvi-test-tray-watcher");
}

StandInTrayWatcher* StandInTrayWatcher::startOn(QThread& thread)
{
    StandInTrayWatcher* watcher = nullptr;
    // Made and connected on the watcher's thread, so the bus's calls arrive there.
    auto* context = new QObject;
    // The lambda runs on the thread its context object lives on, so the move must come first. The
    // blocking wait needs that thread's event loop running and a caller on a different thread, or
    // it never returns.
    context->moveToThread(&thread);
    QMetaObject::invokeMethod(
        context,
        [&watcher, context] {
            context->deleteLater();
            auto* made = new StandInTrayWatcher;
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, trayWatcherConnectionName);
            const bool claimed = bus.isConnected()
                && bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), made,
                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                        | QDBusConnection::ExportAllProperties)
                && bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
            if (claimed)
                watcher = made;
            else
                delete made;
        },
        Qt::BlockingQueuedConnection);
    return watcher;
}

void StandInTrayWatcher::finish()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Looks up the connection opened at the start by its name. The object leaves the bus
            // before the delete, so no call can reach a destroyed watcher.
            QDBusConnection bus(trayWatcherConnectionName);
            bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
            bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
            delete this;
        },
        Qt::BlockingQueuedConnection);
}

QStringList StandInTrayWatcher::registeredItems() const
{
    std::lock_guard lock(m_lock);
    return m_items;
}

void StandInTrayWatcher::RegisterStatusNotifierItem(const QString& service)
{
    // An item may give its object path instead of its bus name: then the caller's name counts.
    QString name = service;
    if (name.startsWith(QLatin1Char('/')) && calledFromDBus())
        name = message().service();
    {
        std::lock_guard lock(m_lock);
        // A repeated registration is stored once, but the signal below still goes out, after the
        // lock is released.
        if (!m_items.contains(name))
            m_items.append(name);
    }
    Q_EMIT StatusNotifierItemRegistered(name);
}

void StandInTrayWatcher::RegisterStatusNotifierHost(const QString&)
{
    Q_EMIT StatusNotifierHostRegistered();
}

} // namespace zorvi::test
