/*
 * Matches clipboard forms with the names other clients ask for, and moves their bytes through
 * pipes within limits of time and size. For content we offer, offeredTypes lists the names and
 * served finds the form for a request; both let "text/plain" stand for every name in textTypes.
 * For content of others, collect and firstText pick the types and leave the reading to `receive`.
 * Both writeAll and readAll make the descriptor non-blocking and measure the whole transfer
 * against one deadline.
 */
#include "Platform/Wayland/ClipboardTransfer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zorvi::ClipboardTransfer {

namespace {

constexpr const char* plainType = "text/plain";
constexpr std::array<const char*, 4> protocolTypes {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"};

// Waits for `fd` to be ready for `events` until `deadline`; false on time-out or error.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Worked out anew in each round, so that interrupting signals cannot stretch the wait.
        // Less than a whole millisecond left counts as time-out.
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry {fd, events, 0};
        const int ready = poll(&entry, 1, static_cast<int>(left.count()));
        // A closed or failed other end also counts as ready; the read or write that follows finds
        // out which.
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Holds back SIGPIPE from this thread while it lives. A reader that closes
// its end before it has read everything (or dies: a compositor's X bridge
// when XWayland ends) would otherwise end the whole application with that
// signal; held back, the write fails with EPIPE instead. A SIGPIPE our writes
// raised is taken from the thread before it may arrive again; one already
// waiting when we began is left to it.
class PipeSignalHeld {
public:
    PipeSignalHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        // Looked at before our writes, to tell a SIGPIPE that was already waiting from one they
        // raise.
        m_wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~PipeSignalHeld()
    {
        if (!m_wasPending) {
            const timespec now {0, 0};
            // The zero time-out takes what is pending without waiting. This has to happen before
            // the old mask returns, which would let the signal through.
            while (sigtimedwait(&m_pipe, nullptr, &now) == SIGPIPE) { }
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t m_pipe {};
    sigset_t m_before {};
    bool m_wasPending = false;
};

} // namespace

bool isTextType(const std::string& type)
{
    // The names are compared exactly, including case: "text/plain;charset=UTF-8" is not in the
    // list.
    return std::find(textTypes.begin(), textTypes.end(), type) != textTypes.end();
}

bool isProtocolType(const std::string& type)
{
    return std::find(protocolTypes.begin(), protocolTypes.end(), type) != protocolTypes.end();
}

// Keeps the order of first appearance and drops duplicates: "text/html" and "text/plain" give
// "text/html" followed by the five text names.
std::vector<std::string> offeredTypes(const ClipboardItem& item)
{
    std::vector<std::string> types;
    const auto add = [&](const std::string& type) {
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    };
    for (const ClipboardFormat& format : item) {
        const std::string type = format.mimeType.toStdString();
        if (type == plainType) {
            for (const char* name : textTypes)
                add(name);
        } else {
            add(type);
        }
    }
    return types;
}

const ClipboardFormat* served(const ClipboardItem& item, const std::string& type)
{
    const auto found = std::find_if(item.begin(), item.end(), [&](const ClipboardFormat& format) {
        const std::string own = format.mimeType.toStdString();
        // The first form that fits wins, so "UTF8_STRING" is answered with the data of
        // "text/plain". The returned pointer leads into `item` and is good only while that stays
        // unchanged.
        return own == type || (own == plainType && isTextType(type));
    });
    return found == item.end() ? nullptr : &*found;
}

ClipboardItem collect(const std::vector<std::string>& types, const Receiver& receive, std::size_t maxSize)
{
    ClipboardItem item;
    std::size_t total = 0;
    for (const std::string& type : types) {
        if (isProtocolType(type))
            continue;
        auto data = receive(type);
        // A type that cannot be read is left out; the others still count.
        if (!data)
            continue;
        total += static_cast<std::size_t>(data->size());
        // Too much gives nothing rather than a part: with a limit of 10, forms of 6 and 5 bytes
        // make the result empty.
        if (total > maxSize)
            return {};
        item.push_back({QString::fromStdString(type), std::move(*data)});
    }
    return item;
}

std::optional<std::string> firstText(const std::vector<std::string>& types, const Receiver& receive)
{
    // The order of textTypes decides, not the order of the offer. A failed read moves on to the
    // next name, while an empty text that was read is an answer.
    for (const char* type : textTypes) {
        if (std::find(types.begin(), types.end(), type) == types.end())
            continue;
        if (auto data = receive(type))
            return data->toStdString();
    }
    return std::nullopt;
}

std::optional<std::string> servedText(const ClipboardItem& item)
{
    for (const ClipboardFormat& format : item) {
        if (isTextType(format.mimeType.toStdString()))
            return format.data.toStdString();
    }
    return std::nullopt;
}

void writeAll(int fd, const QByteArray& data, std::chrono::milliseconds limit)
{
    // One deadline for the whole transfer, so a reader that takes a few bytes at a time cannot
    // renew its limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    const PipeSignalHeld held;
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t step = ::write(fd, data.constData() + written, static_cast<std::size_t>(data.size() - written));
        if (step > 0) {
            // A pipe may take only part of the data; the next write goes on from there.
            written += step;
        } else if (step < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT, deadline))
                return;
        } else {
            return;
        }
    }
}

std::optional<QByteArray> readAll(int fd, std::chrono::milliseconds limit, std::size_t maxSize)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray data;
    std::array<char, 65536> buffer {};
    for (;;) {
        const ssize_t step = ::read(fd, buffer.data(), buffer.size());
        if (step > 0) {
            data.append(buffer.data(), step);
            // Checked after each piece, so memory grows past the limit by one buffer at most.
            // Exactly `maxSize` bytes are accepted.
            if (static_cast<std::size_t>(data.size()) > maxSize)
                return std::nullopt;
            continue;
        }
        // The end comes only when every write end is closed. An empty content gives an empty array
        // here, not nothing.
        if (step == 0)
            return data;
        if ((errno != EAGAIN && errno != EINTR) || !waitFor(fd, POLLIN, deadline))
            return std::nullopt;
    }
}

} // namespace zorvi::ClipboardTransfer
