#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <functional>
#include <utility>

namespace zorvi::app {

// Runs `work` later on the main thread's event loop, in the order posted,
// never before the caller has returned. Safe from any thread.
inline void postToMain(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace zorvi::app
