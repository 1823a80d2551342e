#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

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

// Awaits a call that may throw and hands its value, or what it threw, to
// `answer`, for core logic that takes completions. `keepAlive` lives until then.
template <typename T, typename Owner>
QCoro::Task<> answerOrFailure(std::shared_ptr<Owner> keepAlive, QCoro::Task<T> task,
    std::function<void(std::variant<T, std::exception_ptr>)> answer)
{
    std::variant<T, std::exception_ptr> result;
    try {
        result = co_await task;
    } catch (...) {
        result = std::current_exception();
    }
    keepAlive.reset();
    answer(std::move(result));
}

// The same for a call without a value: `answer` gets nothing on success.
template <typename Owner>
QCoro::Task<> answerOrFailure(
    std::shared_ptr<Owner> keepAlive, QCoro::Task<void> task, std::function<void(std::exception_ptr)> answer)
{
    std::exception_ptr failure;
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    keepAlive.reset();
    answer(failure);
}

} // namespace zorvi::app
