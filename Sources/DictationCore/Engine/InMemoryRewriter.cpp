/*
 * Records rewrite requests and answers them with outcomes chosen by the caller, without rewriting
 * anything. With a preset outcome the completion runs before rewrite returns; otherwise it waits
 * until it is picked by id or by age.
 */
#include "Engine/InMemoryRewriter.h"

#include <algorithm>
#include <utility>

namespace zorvi {

void InMemoryRewriter::rewrite(const RewriteRequest& request, std::function<void(RewriteOutcome)> completion)
{
    // Recorded before a completion can run, so a rewrite started from inside one is listed after
    // this request.
    m_requests.push_back(request);
    if (m_atOnce) {
        completion(*m_atOnce);
        return;
    }
    m_waiting.push_back(Waiting {request.id, std::move(completion)});
}

bool InMemoryRewriter::complete(const std::string& id, const RewriteOutcome& outcome)
{
    // Among waiting entries with the same id the oldest is found first.
    const auto found = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Waiting& w) { return w.id == id; });
    if (found == m_waiting.end())
        return false;
    return completeAt(static_cast<std::size_t>(found - m_waiting.begin()), outcome);
}

bool InMemoryRewriter::completeOldest(const RewriteOutcome& outcome)
{
    if (m_waiting.empty())
        return false;
    return completeAt(0, outcome);
}

bool InMemoryRewriter::completeAt(std::size_t index, const RewriteOutcome& outcome)
{
    // Taken out first: the completion may start another rewrite.
    auto completion = std::move(m_waiting[index].completion);
    // Erasing keeps the order of the rest, on which completeOldest relies.
    m_waiting.erase(m_waiting.begin() + static_cast<std::ptrdiff_t>(index));
    completion(outcome);
    return true;
}

} // namespace zorvi
