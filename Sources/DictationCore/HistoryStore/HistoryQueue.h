#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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

    // Waits until the work queued so far has run, but no longer than
    // `within`; answers whether it has. Work that is still waiting (on a
    // keyring that does not answer, say) stays queued; what it wrote so far
    // stays written. Not for the queue's own work.
    bool drain(std::chrono::milliseconds within)
    {
        struct Done {
            std::mutex mutex;
            std::condition_variable signal;
            bool done {false};
        };
        // Shared: the marker may run after this wait has given up.
        const auto done = std::make_shared<Done>();
        async([done] {
            const std::lock_guard lock(done->mutex);
            done->done = true;
            done->signal.notify_all();
        });
        std::unique_lock lock(done->mutex);
        return done->signal.wait_for(lock, within, [&] { return done->done; });
    }

protected:
    // Runs the work on the queue and returns once it has run; called from the
    // queue's own work it must run it in place rather than wait for itself.
    virtual void runAndWait(const Work& work) = 0;
};

} // namespace zorvi
