/*
 * Hands a start's arguments to a running instance over a Unix stream socket and turns the result
 * into an exit status. handToRunning finds the socket through runtimeFolder and socketIn, then
 * send writes one encoded message and reads one answer line. A single deadline covers the waits of
 * both halves. Once the connection is made no failure counts as Absent, so the start does not go
 * on as if nobody had been listening.
 */
#include "Shell/InstanceHandOver.h"

#include "Support/LogLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zorvi::app::InstanceHandOver {

namespace {

using Clock = std::chrono::steady_clock;

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor)
        : m_descriptor(descriptor)
    { }
    // A copy would close the same number a second time, perhaps after it had been given to another
    // file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Waits for `events` on `descriptor` until `deadline`; false when it passed.
bool await(int descriptor, short events, Clock::time_point deadline)
{
    for (;;) {
        // Worked out anew each round, so a signal that interrupts poll does not lengthen the wait.
        // The cast drops fractions: with 0.8 ms left the count is 0 and the deadline counts as
        // passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wanted {.fd = descriptor, .events = events, .revents = 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
        // An error or a hang-up also gives a positive result; the caller's next send or recv finds
        // out which it was.
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

std::string runtimeFolder()
{
    // A relative value is passed over, since it would name a different folder for each working
    // directory.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return std::string(runtime) + "/zorvi";
    const char* temporary = std::getenv("TMPDIR");
    std::string base = temporary && temporary[0] == '/' ? temporary : "/tmp";
    // Trailing slashes are cut: "/var/tmp//" becomes "/var/tmp", and user id 1000 then gets
    // "/var/tmp/zorvi-1000".
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/zorvi-" + std::to_string(::geteuid());
}

std::optional<std::string> socketIn(const std::string& folder)
{
    struct stat status { };
    // lstat does not follow links, so a symbolic link in the folder's place fails the directory
    // test. The mask 0077 holds the group and other bits: mode 0700 passes, while 0750 leaves 0050
    // and yields no socket.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()
        || (status.st_mode & 0077) != 0)
        return std::nullopt;
    return folder + "/instance";
}

Outcome send(
    const std::string& socketPath, const std::vector<std::string>& arguments, std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The closing null byte needs room too, so a path exactly as long as the array is already too
    // long.
    if (socketPath.size() >= sizeof(address.sun_path))
        return Absent {};
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return Absent {};
    // A local connect either succeeds at once or finds nobody listening.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return Absent {};
    // Set only after connecting: from here send and recv return EAGAIN instead of blocking, and
    // the waiting happens in await, which keeps to the deadline.
    if (::fcntl(socket.get(), F_SETFL, ::fcntl(socket.get(), F_GETFL) | O_NONBLOCK) != 0)
        return InstanceMessage::Unanswered {};

    const std::string message = InstanceMessage::encode(arguments);
    std::size_t sent = 0;
    while (sent < message.size()) {
        // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE, which by
        // default ends the process. A short write is normal, and the next round goes on from sent.
        const ssize_t written = ::send(socket.get(), message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        // The running instance answers a message it refuses before reading the rest.
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!await(socket.get(), POLLOUT, deadline))
                return InstanceMessage::Unanswered {};
            continue;
        }
        // Any other failure ends the writing but not the exchange, because a refusal may already
        // be waiting to be read below.
        break;
    }

    std::string answer;
    while (!answer.ends_with('\n') && answer.size() <= InstanceMessage::maxBytes) {
        char buffer[1024];
        const ssize_t read = ::recv(socket.get(), buffer, sizeof(buffer), 0);
        if (read > 0) {
            answer.append(buffer, static_cast<std::size_t>(read));
            continue;
        }
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && await(socket.get(), POLLIN, deadline))
            continue;
        // End of stream, an error or a passed deadline all end here, and readAnswer judges
        // whatever has arrived, even an empty string.
        break;
    }
    return std::visit([](auto&& answered) -> Outcome { return answered; }, InstanceMessage::readAnswer(answer));
}

int sayUnanswered()
{
    std::fputs("zorvi: another Zorvi is running but does not answer\n", stderr);
    return 1;
}

int sayRefused(const std::string& reason)
{
    std::fprintf(stderr, "zorvi: the running Zorvi refused this start's arguments: %s\n", logLine(reason).c_str());
    return 1;
}

std::optional<int> handToRunning(const std::vector<std::string>& arguments)
{
    const std::optional<std::string> socket = socketIn(runtimeFolder());
    if (!socket)
        return std::nullopt;
    const Outcome outcome = send(*socket, arguments, patience);
    if (std::holds_alternative<InstanceMessage::Taken>(outcome))
        return 0;
    if (const auto* refusal = std::get_if<InstanceMessage::Refusal>(&outcome))
        return sayRefused(refusal->reason);
    // Sent but not acknowledged: a busy instance still acts on it, and handing
    // it over again in the ordinary start would run the action twice.
    if (std::holds_alternative<InstanceMessage::Unanswered>(outcome))
        return sayUnanswered();
    // Only Absent is left at this point: no message was sent, so the start can go on.
    return std::nullopt;
}

} // namespace zorvi::app::InstanceHandOver
