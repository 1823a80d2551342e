/*
 * Lets an ordinary test function wait for a coroutine. awaitTask starts capture, which awaits the
 * task and stores its value or exception in a shared outcome, while the event loop runs until
 * `done` is set.
 */
#pragma once

#include "AppTestSupport/EventLoop.h"

#include <QCoro/QCoroTask>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace zorvi::test {

namespace detail {

template <typename T> struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done {false};
};

template <> struct TaskOutcome<void> {
    std::exception_ptr error;
    bool done {false};
};

template <typename T> QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else {
            auto value = co_await task;
            outcome->value.emplace(std::move(value));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    // Set last and on both paths, so a task that throws ends the wait too.
    outcome->done = true;
}

} // namespace detail

// Runs the event loop until the coroutine ends; answers its value or rethrows its error.
template <typename T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 10000)
{
    // Shared with capture's frame: after a timeout this function is gone, yet the coroutine may
    // still finish and write its outcome.
    auto outcome = std::make_shared<detail::TaskOutcome<T>>();
    detail::capture(std::move(task), outcome);
    if (!waitUntil([&outcome] { return outcome->done; }, timeoutMs))
        throw std::runtime_error("the call did not finish in time");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}

} // namespace zorvi::test
