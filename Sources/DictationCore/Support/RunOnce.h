#pragma once

#include <functional>
#include <utility>

namespace zorvi {

// Holds one action for several triggers of which only the first may act:
// running takes the action out before calling it, so a later trigger (or
// one from inside the action) finds nothing. Main thread only.
class RunOnce {
public:
    explicit RunOnce(std::function<void()> action)
        : m_action(std::move(action))
    { }
    RunOnce(const RunOnce&) = delete;
    RunOnce& operator=(const RunOnce&) = delete;

    bool pending() const { return static_cast<bool>(m_action); }

    void run()
    {
        auto action = std::exchange(m_action, nullptr);
        if (action)
            action();
    }

private:
    std::function<void()> m_action;
};

} // namespace zorvi
