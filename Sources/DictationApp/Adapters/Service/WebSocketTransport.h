#pragma once

#include "Service/DictationSocketEffects.h"
#include "Service/SocketFrame.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorvi::app {

// WebSocket client connections on a private I/O thread. Unlike Qt's socket it
// reports the HTTP status of a refused upgrade and the exact close code. Every
// callback is handed to `post`, which must run it on the owner's thread.
class WebSocketTransport {
public:
    struct Endpoint {
        bool secure {false};
        std::string host;
        std::uint16_t port {0};
        std::string target;
    };

    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Callbacks {
        std::function<void(SocketId)> opened;
        std::function<void(SocketId, SocketFrame)> received;
        // Once per socket: the peer's close code when one came, and the
        // upgrade's HTTP status when the server answered it (101 once open).
        std::function<void(SocketId, std::optional<int> closeCode, std::optional<int> httpStatus)> ended;
    };

    using Post = std::function<void(std::function<void()>)>;

    WebSocketTransport(Post post, Callbacks callbacks);
    ~WebSocketTransport();

    WebSocketTransport(const WebSocketTransport&) = delete;
    WebSocketTransport& operator=(const WebSocketTransport&) = delete;

    SocketId open(const Endpoint& endpoint, Headers headers, std::chrono::seconds handshakeTimeout);
    // Frames of one socket go out in the order given; a failed send is dropped.
    void send(SocketId socket, SocketFrame frame);
    // Closes with `code`; the socket's end is still reported.
    void close(SocketId socket, int code);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace zorvi::app
