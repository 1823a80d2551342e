#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <functional>
#include <utility>

namespace zorvi::app {

// Runs `work` later on the main thread's event loop, in the order posted,
// never before the caller has returned. Safe from any thread.
inline void postToMain(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

// Whether the caller runs on the main thread, the one of the event loop;
// false before the application object exists.
inline bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace zorvi::app
