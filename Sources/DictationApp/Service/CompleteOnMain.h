#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <functional>
#include <memory>
#include <utility>

namespace zorvi::app {

// Hands `value` to `completion` from the main thread's event loop, never
// before the caller has returned.
template <typename T> void completeOnMain(std::function<void(T)> completion, T value)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [completion = std::move(completion), value = std::move(value)]() mutable { completion(std::move(value)); },
        Qt::QueuedConnection);
}

// Awaits `task` and hands its result to `completion` on the main thread;
// `keepAlive` (the object the task runs on) lives until then.
template <typename T, typename Owner>
QCoro::Task<> completeOnMain(std::shared_ptr<Owner> keepAlive, QCoro::Task<T> task, std::function<void(T)> completion)
{
    T value = co_await task;
    completeOnMain(std::move(completion), std::move(value));
    keepAlive.reset();
}

} // namespace zorvi::app
