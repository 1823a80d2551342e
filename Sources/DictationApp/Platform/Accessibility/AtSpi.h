#pragma once

#include <chrono>
#include <mutex>

namespace zorvi {

// The process's one connection to the accessibility bus. libatspi is not
// thread-safe and its messaging time-out is global, so every use holds a
// `Lock`; a `Call` also sets the time-out for its lifetime. Both nest on one
// thread.
namespace AtSpi {

class Lock {
public:
    Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // Whether the bus could be joined at all.
    bool connected() const { return m_connected; }

private:
    std::unique_lock<std::recursive_mutex> m_lock;
    bool m_connected {false};
};

class Call {
public:
    explicit Call(std::chrono::milliseconds timeout);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    bool connected() const { return m_lock.connected(); }

private:
    Lock m_lock;
    int m_previousTimeout {0};
};

// The time-out in force, in milliseconds: that of the innermost `Call`.
int timeoutMs();

// The time-out of reads made while a dictation starts, and of all others.
inline constexpr std::chrono::milliseconds startTimeout {50};
inline constexpr std::chrono::milliseconds defaultTimeout {250};

} // namespace AtSpi

} // namespace zorvi
