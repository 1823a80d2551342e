#pragma once

#include <chrono>
#include <mutex>

typedef struct DBusConnection DBusConnection;

namespace zorvi {

// The process's one connection to the accessibility bus, ours alone: every
// question to another application goes over it as a plain D-Bus call
// (`AccessibleCalls`), and only our own waits read from it. The toolkit
// library's object model is not used: it opens connections of its own to
// applications and hands them to the default GLib main context, which the
// main thread's event loop runs, so its caches and those connections would be
// changed on the main thread while a reader thread uses them, and freed under
// it when an application ends. Every use holds a `Lock`; a `Call` also sets
// the time-out of the calls made within it. Both nest on one thread.
namespace AtSpi {

class Lock {
public:
    Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // Whether the bus could be joined at all.
    bool connected() const { return m_bus != nullptr; }
    // The connection, while the lock is held; none when it could not be joined.
    DBusConnection* bus() const { return m_bus; }

private:
    std::unique_lock<std::recursive_mutex> m_lock;
    DBusConnection* m_bus {nullptr};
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

// The time-out in force, in milliseconds: that of the innermost `Call`. Read
// and set under the lock only.
int timeoutMs();

// The time-out of reads made while a dictation starts, and of all others.
inline constexpr std::chrono::milliseconds startTimeout {50};
inline constexpr std::chrono::milliseconds defaultTimeout {250};

} // namespace AtSpi

} // namespace zorvi
