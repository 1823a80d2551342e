#pragma once

#include "Styles/TransformPort.h"

#include <cstddef>
#include <vector>

namespace zorvi {

// A transform service run by the test: every request waits until the test completes it.
class InMemoryTransformer final : public TransformPort {
public:
    void transform(const TransformRequest& request, std::function<void(TransformOutcome)> completion) override
    {
        m_requests.push_back(request);
        m_waiting.push_back({request.id, std::move(completion)});
    }

    // Completes the waiting request with that id; false when none waits.
    bool complete(const std::string& id, const TransformOutcome& outcome);

    // Every request made, in order.
    const std::vector<TransformRequest>& requests() const { return m_requests; }
    std::size_t waiting() const { return m_waiting.size(); }

private:
    struct Waiting {
        std::string id;
        std::function<void(TransformOutcome)> completion;
    };

    std::vector<TransformRequest> m_requests {};
    std::vector<Waiting> m_waiting {};
};

} // namespace zorvi
