/*
 * Asks sway over its Unix socket for the container tree and picks the focused window out of the
 * JSON reply. `focused` connects, sends one request, reads the fixed-size header, then as many
 * payload bytes as that announces, and hands them to `focusedWindow`. One deadline, set before
 * connecting, covers all these steps, so a slow one leaves less time for the next. Failures come
 * back as nothing, without their cause. No connection is kept: each call opens its own socket and
 * closes it on return.
 */
#include "Platform/Wayland/SwayIpc.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zorvi::SwayIpc {

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string textOf(const Json& object, const char* key)
{
    // A missing member and one of another type, JSON null included, both read as empty, so the
    // typed `get` cannot throw.
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<std::int64_t> numberOf(const Json& object, const char* key)
{
    const auto found = object.find(key);
    // A number written with a fraction, such as 3.0, is no integer here and counts as missing.
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    return found->get<std::int64_t>();
}

// A container that holds a client's window: a native one names its
// application, an X one its class; a split container or a workspace neither.
std::optional<FocusedWindow> windowOf(const Json& node)
{
    FocusedWindow window;
    window.appId = textOf(node, "app_id");
    if (const auto properties = node.find("window_properties"); properties != node.end() && properties->is_object()) {
        window.windowClass = textOf(*properties, "class");
        window.windowInstance = textOf(*properties, "instance");
    }
    const auto pid = numberOf(node, "pid");
    // A pid member alone makes the node a window, even when its value is out of range and is left
    // out below.
    if (window.appId.empty() && window.windowClass.empty() && window.windowInstance.empty() && !pid)
        return std::nullopt;
    // Checked in 64 bits before narrowing: with a 32-bit pid_t, 4294967297 would otherwise turn
    // into process 1.
    if (pid && *pid > 0 && *pid <= std::numeric_limits<pid_t>::max())
        window.pid = static_cast<pid_t>(*pid);
    window.id = numberOf(node, "id").value_or(0);
    window.title = textOf(node, "name");
    return window;
}

// The file descriptor, closed when it goes.
struct Socket {
    int fd {-1};
    ~Socket()
    {
        // -1 is what a failed `::socket` leaves here, and there is nothing to close then.
        if (fd >= 0)
            ::close(fd);
    }
};

// Waits until the socket is ready for `events`, within the deadline.
bool ready(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        // Worked out anew each round, so that a signal does not restart the whole wait. The cast
        // cuts towards zero: with 0.4 ms left, or 0.4 ms past the deadline, it gives 0, and the
        // socket is still looked at once without waiting.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0)
            return false;
        pollfd entry {fd, events, 0};
        const int result = ::poll(&entry, 1, static_cast<int>(left.count()));
        // poll also wakes for an error or a hang-up that was not asked for; alone, these count as
        // not ready.
        if (result > 0)
            return (entry.revents & events) != 0;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

bool sendAll(int fd, std::string_view bytes, Clock::time_point deadline)
{
    while (!bytes.empty()) {
        if (!ready(fd, POLLOUT, deadline))
            return false;
        // MSG_NOSIGNAL makes a peer that has gone an error here, where SIGPIPE would by default
        // end the process.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (sent <= 0)
            return false;
        // The socket may take only part: if 10 of 14 bytes went, the next round sends the last 4.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool receiveAll(int fd, char* into, std::size_t size, Clock::time_point deadline)
{
    std::size_t received = 0;
    while (received < size) {
        if (!ready(fd, POLLIN, deadline))
            return false;
        const ssize_t count = ::recv(fd, into + received, size - received, 0);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // 0 means that the other side closed before the full size came, so a partial read is never
        // passed on as whole.
        if (count <= 0)
            return false;
        received += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

std::string message(std::uint32_t type, std::string_view payload)
{
    // Without a payload the length is 0 and the message is the bare header: 6 + 4 + 4 = 14 bytes.
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::string bytes(magic);
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    bytes.append(reinterpret_cast<const char*>(&type), sizeof type);
    bytes.append(payload);
    return bytes;
}

std::optional<Header> header(std::string_view bytes)
{
    // The size is checked first, as both copies below rely on all 14 bytes being there.
    if (bytes.size() < headerSize || bytes.substr(0, magic.size()) != magic)
        return std::nullopt;
    Header read;
    // Copied rather than read through a pointer: the length starts at byte 6 and the type at byte
    // 10, neither aligned for 32 bits.
    std::memcpy(&read.length, bytes.data() + magic.size(), sizeof read.length);
    std::memcpy(&read.type, bytes.data() + magic.size() + sizeof read.length, sizeof read.type);
    // Refused before `focused` reserves memory for the announced length.
    if (read.length > maxPayloadSize)
        return std::nullopt;
    return read;
}

std::optional<FocusedWindow> focusedWindow(std::string_view tree)
{
    // With exceptions off, text that is no JSON gives a discarded value, which is no object and
    // fails the next test.
    const Json root = Json::parse(tree, nullptr, false);
    if (!root.is_object())
        return std::nullopt;
    // Walked without recursion: the nesting is the reply's to choose.
    std::vector<const Json*> left {&root};
    // The pointers lead into `root`, which must stay unchanged while the walk runs.
    while (!left.empty()) {
        const Json& node = *left.back();
        left.pop_back();
        // The first focused node ends the search, even one that is no window: a focused workspace
        // gives nothing.
        if (const auto focused = node.find("focused");
            focused != node.end() && focused->is_boolean() && focused->get<bool>())
            return windowOf(node);
        for (const char* children : {"nodes", "floating_nodes"}) {
            const auto found = node.find(children);
            if (found == node.end() || !found->is_array())
                continue;
            for (const Json& child : *found) {
                if (child.is_object())
                    left.push_back(&child);
            }
        }
    }
    return std::nullopt;
}

bool available()
{
    // A variable left over from an earlier session names no socket.
    const char* path = std::getenv("SWAYSOCK");
    struct stat status { };
    // The socket file can outlast the process that listened on it, so `focused` may still find
    // nothing after a true here.
    return path && *path != '\0' && ::stat(path, &status) == 0 && S_ISSOCK(status.st_mode);
}

std::optional<FocusedWindow> focused(std::chrono::milliseconds limit)
{
    const char* path = std::getenv("SWAYSOCK");
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // A path as long as the field is refused too, since its terminating zero needs a place.
    if (!path || *path == '\0' || std::strlen(path) >= sizeof address.sun_path)
        return std::nullopt;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    const auto deadline = Clock::now() + limit;
    // Non-blocking, so that the waiting happens in `ready`, where the deadline holds.
    Socket socket {::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (socket.fd < 0)
        return std::nullopt;
    // A local socket whose queue of connections is full refuses at once
    // (EAGAIN) rather than connecting later: asked again until the deadline.
    while (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EAGAIN || errno == EINTR) {
            if (Clock::now() >= deadline)
                return std::nullopt;
            ::poll(nullptr, 0, 5);
            continue;
        }
        int error = 0;
        socklen_t size = sizeof error;
        // A connection still in progress turns writable when it is settled, whether it succeeded
        // or failed; SO_ERROR tells which.
        if (errno != EINPROGRESS || !ready(socket.fd, POLLOUT, deadline)
            || ::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return std::nullopt;
        break;
    }
    if (!sendAll(socket.fd, message(getTree, {}), deadline))
        return std::nullopt;
    std::string head(headerSize, '\0');
    if (!receiveAll(socket.fd, head.data(), head.size(), deadline))
        return std::nullopt;
    const auto read = header(head);
    if (!read || read->type != getTree)
        return std::nullopt;
    std::string payload(read->length, '\0');
    // A length of 0 succeeds at once, and the empty text then fails to parse.
    if (!receiveAll(socket.fd, payload.data(), payload.size(), deadline))
        return std::nullopt;
    return focusedWindow(payload);
}

} // namespace zorvi::SwayIpc
