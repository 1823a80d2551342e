#pragma once

#include "Output/TextContext.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace zorvi {

// The result of one read of the text around the cursor, which a dictation waits
// for at most until a deadline. A read that finishes after the deadline is lost.
class PendingContext {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // A read that never started: waiting yields nothing at once.
    static std::shared_ptr<PendingContext> nothing();
    // A read under way that a waiter gives up on at `deadline`.
    static std::shared_ptr<PendingContext> started(Deadline deadline);

    // Called once by the reader, from any thread.
    void finish(std::optional<TextContext> result);
    // The result when the read finished before the deadline; blocks until then at most.
    std::optional<TextContext> wait();

private:
    PendingContext(bool started, Deadline deadline);

    const bool m_started;
    const Deadline m_deadline;
    std::mutex m_lock;
    std::condition_variable m_finished;
    std::optional<TextContext> m_result;
    bool m_done {false};
};

} // namespace zorvi
