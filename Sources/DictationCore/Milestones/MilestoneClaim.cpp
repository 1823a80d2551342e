/*
 * Lets a claim's answer race a timer; whichever comes first completes the call. Each claim made
 * has its own `Call`, shared by the timer job and the answer callback.
 */
#include "Milestones/MilestoneClaim.h"

#include <memory>
#include <utility>

namespace zorvi::MilestoneClaim {

Claim bounded(Claim inner, Seconds timeout, Schedule after)
{
    return [inner = std::move(inner), timeout, after = std::move(after)](
               const Milestone& milestone, Completion completion) {
        struct Call {
            bool done {false};
            std::function<void()> cancel {};
            Completion completion;
        };
        auto call = std::make_shared<Call>(Call {false, {}, std::move(completion)});
        const auto finish = [call](std::optional<bool> answer) {
            if (call->done)
                return;
            // Set before the cancel action and the completion run, so that finish() re-entered
            // from either does nothing.
            call->done = true;
            if (auto cancel = std::exchange(call->cancel, {}))
                cancel();
            call->completion(answer);
        };
        // The timer is armed first, so that an inner claim answering at once still cancels it.
        auto cancel = after(timeout, [call, finish] {
            // The timer job is already running, so finish() must find no cancel action to call.
            call->cancel = {};
            finish(std::nullopt);
        });
        // If `after` ran the job at once, the call is already done and there is nothing left to
        // cancel.
        if (!call->done)
            call->cancel = std::move(cancel);
        inner(milestone, [finish](std::optional<bool> answer) { finish(answer); });
    };
}

} // namespace zorvi::MilestoneClaim
