#pragma once

#include <functional>
#include <thread>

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

    // Runs body(wakeDescriptor); the body returns once the descriptor turns readable.
    bool start(std::function<void(int)> body);
    void stop();
    bool running() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
    int m_wake {-1};
};

} // namespace zorvi
