/*
 * Subscribes to logind's sleep signal and passes on only its second half, the waking.
 */
#include "Platform/Session/SleepWatch.h"

namespace zorvi::app {

SleepWatch::SleepWatch(QDBusConnection bus, QObject* parent)
    : QObject(parent)
{
    // The slot is looked up by its text at run time, so its name and argument type must match the
    // declaration.
    m_watching = bus.isConnected()
        && bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
            SLOT(prepareForSleep(bool)));
}

void SleepWatch::prepareForSleep(bool starting)
{
    if (!starting)
        Q_EMIT woke();
}

} // namespace zorvi::app
