/*
 * Runs a tap's reading loop on a named thread and ends it through an eventfd. The list of watched
 * descriptors is shared under a lock, so that other threads can ask through behind() whether input
 * is still on its way.
 */
#include "Platform/KeyTap/TapThread.h"

#include "KeyTap/HotkeyMonitor.h"

#include <algorithm>
#include <poll.h>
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

bool TapThread::start(std::function<void(int)> body, std::vector<int> watched)
{
    stop();
    watch(std::move(watched));
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) {
        watch({});
        return false;
    }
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
        // The write made the wake descriptor readable, which ends the body. It is closed only
        // after the join, so the body never polls a closed descriptor.
        m_thread.join();
    }
    if (m_wake >= 0) {
        close(m_wake);
        m_wake = -1;
    }
    watch({});
    m_handling = false;
}

void TapThread::watch(std::vector<int> descriptors)
{
    const std::lock_guard lock(m_lock);
    m_watched = std::move(descriptors);
}

void TapThread::unwatch(int descriptor)
{
    const std::lock_guard lock(m_lock);
    std::erase(m_watched, descriptor);
}

bool TapThread::behind() const
{
    // The descriptors first: the body marks itself handling before it reads
    // them, and stays so until what it read is handed on.
    {
        // Held across the poll: unwatch() has to wait for it, so the body cannot close a
        // descriptor while it is being polled here. The zero timeout keeps that wait short.
        const std::lock_guard lock(m_lock);
        std::vector<pollfd> waiting;
        for (const int descriptor : m_watched)
            waiting.push_back({descriptor, POLLIN, 0});
        poll(waiting.data(), waiting.size(), 0);
        if (std::any_of(waiting.begin(), waiting.end(), [](const pollfd& one) { return one.revents & POLLIN; }))
            return true;
    }
    return m_handling;
}

} // namespace zorvi
