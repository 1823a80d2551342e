#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zorvi {

// The thread a key tap source reads on: named as the monitor names its tap,
// woken through a descriptor that its body polls beside its own, and joined
// before stop() returns.
class TapThread final {
public:
    TapThread() = default;
    ~TapThread();
    TapThread(const TapThread&) = delete;
    TapThread& operator=(const TapThread&) = delete;

    // Runs body(wakeDescriptor); the body returns once the descriptor turns
    // readable. `watched`: the descriptors the body reads.
    bool start(std::function<void(int)> body, std::vector<int> watched = {});
    void stop();
    bool running() const { return m_thread.joinable(); }

    // The body drops a watched descriptor before it closes it.
    void unwatch(int descriptor);
    // The body brackets its handling of what each wake-up brought.
    void handling(bool busy) { m_handling = busy; }
    // Whether input waits on a watched descriptor or is being handled now:
    // the key state a source reads runs ahead of its events, and a release
    // still here is on its way, not lost. Any thread.
    bool behind() const;

private:
    void watch(std::vector<int> descriptors);

    std::thread m_thread;
    int m_wake {-1};
    mutable std::mutex m_lock;
    std::vector<int> m_watched;
    std::atomic<bool> m_handling {false};
};

} // namespace zorvi
