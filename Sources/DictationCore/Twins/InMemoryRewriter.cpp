/*
 * Records each request, then completes it within the call or keeps its completion waiting under
 * the request's id.
 */
#include "Twins/InMemoryRewriter.h"

#include <utility>

namespace zorvi {

void InMemoryRewriter::rewrite(const RewriteRequest& request, std::function<void(RewriteOutcome)> completion)
{
    m_requests.push_back(request);
    if (m_atOnce) {
        completion(*m_atOnce);
        return;
    }
    m_waiting.add(request.id, std::move(completion));
}

} // namespace zorvi
