#pragma once

#include "Support/WaitingCompletions.h"
#include "Transform/TransformPort.h"

#include <cstddef>
#include <vector>

namespace zorvi {

// A transform service run by the test: every request waits until the test completes it.
class InMemoryTransformer final : public TransformPort {
public:
    void transform(const TransformRequest& request, std::function<void(TransformOutcome)> completion) override
    {
        m_requests.push_back(request);
        m_waiting.add(request.id, std::move(completion));
    }

    // Completes the oldest waiting request with that id; false when none waits.
    bool complete(const std::string& id, const TransformOutcome& outcome) { return m_waiting.complete(id, outcome); }

    // Every request made, in order.
    const std::vector<TransformRequest>& requests() const { return m_requests; }
    std::size_t waiting() const { return m_waiting.size(); }

private:
    std::vector<TransformRequest> m_requests {};
    WaitingCompletions<TransformOutcome> m_waiting {};
};

} // namespace zorvi
