#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace zorvi {

// Where the history store runs its file work and its encoding: one piece of
// work at a time, in the order given.
class HistoryQueue {
public:
    using Work = std::function<void()>;

    virtual ~HistoryQueue() = default;

    // Runs the work later, after the work already queued.
    virtual void async(Work work) = 0;

    // Runs the work on the queue, waits for it and returns its value.
    template <typename F> std::invoke_result_t<F&> sync(F work)
    {
        using Result = std::invoke_result_t<F&>;
        if constexpr (std::is_void_v<Result>) {
            runAndWait([&] { work(); });
        } else {
            std::optional<Result> result;
            runAndWait([&] { result.emplace(work()); });
            return std::move(*result);
        }
    }

protected:
    // Runs the work on the queue and returns once it has run; called from the
    // queue's own work it must run it in place rather than wait for itself.
    virtual void runAndWait(const Work& work) = 0;
};

} // namespace zorvi
