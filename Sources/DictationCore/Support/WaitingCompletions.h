#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zorvi {

// Completions of requests that wait, in the order they were made, until a
// test answers them by request id or oldest first. For the twins of services
// that answer later.
template <typename Outcome> class WaitingCompletions {
public:
    using Completion = std::function<void(Outcome)>;

    void add(std::string id, Completion completion) { m_waiting.push_back({std::move(id), std::move(completion)}); }

    // Completes the oldest waiting request with that id; false when none waits.
    bool complete(const std::string& id, const Outcome& outcome)
    {
        const auto found
            = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Waiting& w) { return w.id == id; });
        return found != m_waiting.end() && completeAt(found, outcome);
    }

    // Completes the oldest waiting request; false when none waits.
    bool completeOldest(const Outcome& outcome) { return !m_waiting.empty() && completeAt(m_waiting.begin(), outcome); }

    std::size_t size() const { return m_waiting.size(); }

private:
    struct Waiting {
        std::string id;
        Completion completion;
    };

    bool completeAt(typename std::vector<Waiting>::iterator position, const Outcome& outcome)
    {
        // Taken out first: the completion may make another request.
        Completion completion = std::move(position->completion);
        m_waiting.erase(position);
        completion(outcome);
        return true;
    }

    std::vector<Waiting> m_waiting {};
};

} // namespace zorvi
