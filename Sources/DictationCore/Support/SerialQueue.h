#pragma once

#include "Support/Diagnostics.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

namespace zorvi {

// A named queue with one worker thread: work runs one item at a time, in the
// order it was queued. Destroying the queue runs everything still queued
// (including work queued by that work) before the thread ends.
class SerialQueue final {
public:
    using Work = std::function<void()>;

    explicit SerialQueue(std::string label, Diagnostics diagnostics = {});
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(Work work);

    // Runs `work` on the queue after everything queued before it and waits
    // for its result; an exception it throws reaches the caller. Called from
    // the queue's own work it runs at once, in place, instead of waiting for
    // itself forever.
    template <typename F> std::invoke_result_t<F&> sync(F work)
    {
        using Result = std::invoke_result_t<F&>;
        if (isCurrent())
            return work();
        if constexpr (std::is_void_v<Result>) {
            waitFor([&] { work(); });
        } else {
            std::optional<Result> result;
            waitFor([&] { result.emplace(work()); });
            return std::move(*result);
        }
    }

    // Whether the caller is running on this queue's worker thread.
    bool isCurrent() const;
    const std::string& label() const { return m_label; }

private:
    void waitFor(const Work& work);
    void run();

    const std::string m_label;
    const Diagnostics m_diagnostics;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Work> m_pending;
    bool m_stopping {false};
    std::thread m_worker;
};

} // namespace zorvi
