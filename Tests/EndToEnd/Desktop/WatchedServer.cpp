/*
 * Passes a frame to the wrapped socket first and then files a copy with its type and the moment
 * before sending, so a test can look up what went out and when.
 */
#include "Desktop/WatchedServer.h"

#include <nlohmann/json.hpp>

namespace zorvi::test {

WatchedServer::WatchedServer(std::shared_ptr<ServerPort> socket)
    : m_socket(std::move(socket))
{ }

void WatchedServer::send(const Bytes& frame)
{
    const auto at = std::chrono::steady_clock::now();
    m_socket->send(frame);
    const std::string json(frame.begin(), frame.end());
    // Parsing here does not throw: a frame that is not JSON, or has no string type, is still
    // recorded, under an empty type.
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    const std::string type = parsed.is_object() && parsed.contains("type") && parsed["type"].is_string()
        ? parsed["type"].get<std::string>()
        : std::string();
    m_sent.push_back(Sent {type, json, at});
}

const WatchedServer::Sent* WatchedServer::last(const std::string& type) const
{
    for (auto sent = m_sent.rbegin(); sent != m_sent.rend(); ++sent) {
        if (sent->type == type)
            return &*sent;
    }
    return nullptr;
}

} // namespace zorvi::test
