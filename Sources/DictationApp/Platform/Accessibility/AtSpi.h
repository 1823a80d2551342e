#pragma once

#include <chrono>
#include <mutex>

typedef struct DBusConnection DBusConnection;

namespace zorvi {

// The process's connections to the accessibility bus, ours alone: every
// question to another application goes over one as a plain D-Bus call
// (`AccessibleCalls`), and only our own waits read from it. The toolkit
// library's object model is not used: it opens connections of its own to
// applications and hands them to the default GLib main context, which the
// main thread's event loop runs, so its caches and those connections would be
// changed on the main thread while a reader thread uses them, and freed under
// it when an application ends. Every use holds a `Lock`; a `Call` sets the
// time-out of the calls this thread makes within it, and nests.
// The main thread has a connection of its own, which it never waits for:
// the bus library sends a call only from the thread that holds the
// connection's reading, so a short read on the main thread sharing one with
// a search through a large tree (or into a stopped application) on the
// context queue waited until that search ran out of time. A thread that looks
// in the background while others must answer at once (`OwnConnection`) has
// one of its own too. The other threads share one connection, one at a time:
// the lock nests on one thread.
namespace AtSpi {

// While it lasts, this thread's calls go over a connection of its own, opened
// at the first call and closed when the scope ends; nests.
class OwnConnection {
public:
    OwnConnection();
    ~OwnConnection();
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;

private:
    bool m_outermost;
};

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
    // Held on every thread but the main one.
    std::unique_lock<std::recursive_mutex> m_lock {};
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

// The time-out in force on this thread, in milliseconds: that of its
// innermost `Call`.
int timeoutMs();

// The time-out of reads made while a dictation starts, and of all others.
inline constexpr std::chrono::milliseconds startTimeout {50};
inline constexpr std::chrono::milliseconds defaultTimeout {250};

} // namespace AtSpi

} // namespace zorvi
