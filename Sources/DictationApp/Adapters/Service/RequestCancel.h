#pragma once

#include <functional>
#include <vector>

namespace zorvi::app {

// Lets the one who started a REST call give it up: the request in flight is
// aborted and the call ends as if the service could not be reached. Main thread only.
class RequestCancel {
public:
    void cancel()
    {
        if (m_cancelled)
            return;
        m_cancelled = true;
        auto handlers = std::move(m_handlers);
        for (auto& handler : handlers)
            handler();
    }

    bool isCancelled() const { return m_cancelled; }

    // Runs `handler` on cancellation, at once when that has already happened.
    void onCancel(std::function<void()> handler)
    {
        if (m_cancelled)
            handler();
        else
            m_handlers.push_back(std::move(handler));
    }

private:
    bool m_cancelled {false};
    std::vector<std::function<void()>> m_handlers;
};

} // namespace zorvi::app
