#pragma once

#include "Ports/ServerPort.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zorvi::test {

// The real dictation socket, passed through unchanged, with a record of every
// text frame the engine sent and the moment it went out.
class WatchedServer final : public ServerPort {
public:
    struct Sent {
        std::string type;
        std::string json;
        std::chrono::steady_clock::time_point at;
    };

    explicit WatchedServer(std::shared_ptr<ServerPort> socket);

    bool isReady() const override { return m_socket->isReady(); }
    bool updateRequired() const override { return m_socket->updateRequired(); }
    void send(const Bytes& frame) override;
    void sendAudio(const Bytes& chunk) override { m_socket->sendAudio(chunk); }

    const std::vector<Sent>& sent() const { return m_sent; }
    // The last frame of that type, if any went out.
    const Sent* last(const std::string& type) const;

private:
    std::shared_ptr<ServerPort> m_socket;
    std::vector<Sent> m_sent {};
};

} // namespace zorvi::test
