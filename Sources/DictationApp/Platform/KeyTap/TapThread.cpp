#include "Platform/KeyTap/TapThread.h"

#include "KeyTap/HotkeyMonitor.h"

#include <pthread.h>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>

namespace zorvi {

namespace {

// The kernel keeps 15 bytes of a thread's name.
constexpr std::size_t maxThreadName = 15;

} // namespace

TapThread::~TapThread()
{
    stop();
}

bool TapThread::start(std::function<void(int)> body)
{
    stop();
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0)
        return false;
    m_thread = std::thread([body = std::move(body), wake = m_wake] {
        std::string name(HotkeyMonitor::threadName.substr(0, maxThreadName));
        while (name.ends_with(' '))
            name.pop_back();
        pthread_setname_np(pthread_self(), name.c_str());
        body(wake);
    });
    return true;
}

void TapThread::stop()
{
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    if (m_wake >= 0) {
        close(m_wake);
        m_wake = -1;
    }
}

} // namespace zorvi
