#pragma once

#include <QUrl>
#include <atomic>
#include <chrono>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zorvi::app {

// An HTTP server on 127.0.0.1 that records every request and answers each
// with the status and body the test set. Runs on its own thread.
class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
        std::string contentType;
        std::string accept;
    };

    LoopbackHttpServer()
    {
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            m_requests.push_back({request.method, request.path, request.body, request.get_header_value("Content-Type"),
                request.get_header_value("Accept")});
            response.status = m_status;
            response.set_content(m_body, "application/json");
        };
        m_server.Get(".*", handler);
        m_server.Post(".*", handler);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] {
            m_server.listen_after_bind();
            m_listenEnded = true;
        });
        // A stop before the accept loop runs would be lost and leave the thread unjoinable.
        while (!m_server.is_running() && !m_listenEnded)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackHttpServer()
    {
        m_server.stop();
        m_thread.join();
    }

    void answer(int status, std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
    }

    std::vector<Request> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

private:
    httplib::Server m_server;
    int m_port {0};
    std::atomic<bool> m_listenEnded {false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    int m_status {404};
    std::string m_body;
};

} // namespace zorvi::app
