/*
 * Carries termination signals from the handler into Qt's event loop through a pair of connected
 * sockets. The handler writes one byte, the signal's number; the notifier then calls readPending,
 * which emits `received` for each byte. The handler knows no object, so the write end is a global:
 * it is set before the handlers are installed and cleared after they are removed.
 */
#include "Platform/System/TerminationSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zorvi::app {

namespace {

constexpr std::array terminationSignalNumbers {SIGTERM, SIGINT, SIGHUP};

// The write end, read by the handler; -1 while no instance listens.
volatile std::sig_atomic_t terminationWriteEnd = -1;

extern "C" void onTerminationSignal(int signalNumber)
{
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const int fd = terminationWriteEnd;
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a wake-up: dropping this one loses nothing.
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

void setDefaultHandlers()
{
    for (const int number : terminationSignalNumbers) {
        struct sigaction action { };
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(number, &action, nullptr);
    }
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    int ends[2] {-1, -1};
    // Non-blocking ends keep the handler from hanging on a full buffer and let the loop in
    // readPending end once nothing is left. Close-on-exec keeps both ends out of programs started
    // later.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return;
    m_readEnd = ends[0];
    terminationWriteEnd = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readPending(); });

    m_installed = true;
    for (const int number : terminationSignalNumbers) {
        struct sigaction action { };
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (sigaction(number, &action, nullptr) != 0)
            m_installed = false;
    }
}

TerminationSignals::~TerminationSignals()
{
    // Must come first: afterwards no new signal can reach the handler and write to a descriptor
    // that is being closed.
    setDefaultHandlers();
    const int writeEnd = terminationWriteEnd;
    terminationWriteEnd = -1;
    // The notifier watches the read end, so it goes before that descriptor is closed.
    m_notifier.reset();
    if (writeEnd >= 0)
        ::close(writeEnd);
    if (m_readEnd >= 0)
        ::close(m_readEnd);
}

void TerminationSignals::readPending()
{
    unsigned char numbers[16];
    for (;;) {
        // Reads until the socket is empty: SIGINT and SIGTERM arriving before the loop runs give
        // two `received` signals in one call.
        const auto count = ::read(m_readEnd, numbers, sizeof numbers);
        if (count <= 0)
            return;
        for (ssize_t at = 0; at < count; ++at)
            Q_EMIT received(numbers[at]);
    }
}

} // namespace zorvi::app
