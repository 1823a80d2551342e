#pragma once

#include "Support/WaitingCompletions.h"
#include "Transform/RewritePort.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace zorvi {

// A rewrite service run by the test: requests wait until the test completes
// them, unless an answer was scripted to come at once.
class InMemoryRewriter final : public RewritePort {
public:
    void rewrite(const RewriteRequest& request, std::function<void(RewriteOutcome)> completion) override;

    // When set, every request completes at once with this outcome.
    void answerAtOnce(std::optional<RewriteOutcome> outcome) { m_atOnce = std::move(outcome); }
    // Completes the oldest waiting request with that id; false when none waits.
    bool complete(const std::string& id, const RewriteOutcome& outcome) { return m_waiting.complete(id, outcome); }
    // Completes the oldest waiting request; false when none waits.
    bool completeOldest(const RewriteOutcome& outcome) { return m_waiting.completeOldest(outcome); }

    // Every request made, in order.
    const std::vector<RewriteRequest>& requests() const { return m_requests; }
    std::size_t waiting() const { return m_waiting.size(); }

private:
    std::optional<RewriteOutcome> m_atOnce {};
    std::vector<RewriteRequest> m_requests {};
    WaitingCompletions<RewriteOutcome> m_waiting {};
};

} // namespace zorvi
