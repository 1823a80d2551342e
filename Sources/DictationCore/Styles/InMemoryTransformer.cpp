#include "Styles/InMemoryTransformer.h"

#include <algorithm>
#include <utility>

namespace zorvi {

bool InMemoryTransformer::complete(const std::string& id, const TransformOutcome& outcome)
{
    const auto found = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Waiting& w) { return w.id == id; });
    if (found == m_waiting.end())
        return false;
    // Taken out first: the completion may start another transform.
    auto completion = std::move(found->completion);
    m_waiting.erase(found);
    completion(outcome);
    return true;
}

} // namespace zorvi
