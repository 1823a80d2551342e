#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace zorvi::app {

// Awaited in a coroutine on the main thread: runs `work` on a thread of Qt's
// global pool, then resumes the coroutine from the main thread's event loop
// with the work's result, or rethrows what it threw. For work too heavy for
// the interface's thread, such as decoding a large answer.
template <typename Work> class OffMainThread {
public:
    using Result = std::invoke_result_t<Work&>;

    explicit OffMainThread(Work work)
        : m_work(std::move(work))
    { }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        QThreadPool::globalInstance()->start([this, waiting] {
            try {
                if constexpr (std::is_void_v<Result>)
                    m_work();
                else
                    m_result.emplace(m_work());
            } catch (...) {
                m_error = std::current_exception();
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
        });
    }

    Result await_resume()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*m_result);
    }

private:
    struct Nothing { };

    Work m_work;
    std::optional<std::conditional_t<std::is_void_v<Result>, Nothing, Result>> m_result;
    std::exception_ptr m_error;
};

} // namespace zorvi::app
