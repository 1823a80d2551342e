#pragma once

#include <QUrl>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zorvi::app {

// An HTTP server on 127.0.0.1 that records every request and answers from a
// script: the queued replies in order, then the status and body the test set.
// While held, requests wait unanswered until `release`. Runs on its own threads.
class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
        std::string contentType;
        std::string accept;
        // The target as sent: path and query, escapes kept.
        std::string target;
        httplib::Headers headers;

        bool hasHeader(const std::string& name) const { return headers.find(name) != headers.end(); }
        std::string header(const std::string& name) const
        {
            auto found = headers.find(name);
            return found == headers.end() ? std::string() : found->second;
        }
    };
    struct Reply {
        int status {200};
        std::string body {};
    };

    LoopbackHttpServer()
    {
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(m_mutex);
            m_requests.push_back({request.method, request.path, request.body, request.get_header_value("Content-Type"),
                request.get_header_value("Accept"), request.target, request.headers});
            m_released.wait(lock, [this] { return !m_held; });
            Reply reply {m_status, m_body};
            if (!m_queued.empty()) {
                reply = m_queued.front();
                m_queued.pop_front();
            }
            response.status = reply.status;
            response.set_content(reply.body, "application/json");
        };
        m_server.Get(".*", handler);
        m_server.Post(".*", handler);
        m_server.Put(".*", handler);
        m_server.Patch(".*", handler);
        m_server.Delete(".*", handler);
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
        release();
        m_server.stop();
        m_thread.join();
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // The reply to every request once the queued ones are used up.
    void answer(int status, std::string body = {})
    {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
    }

    void queue(std::vector<Reply> replies)
    {
        std::lock_guard lock(m_mutex);
        m_queued.insert(m_queued.end(), replies.begin(), replies.end());
    }

    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }

    void release()
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
        m_released.notify_all();
    }

    std::vector<Request> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    Request lastRequest() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests.empty() ? Request {} : m_requests.back();
    }

    int port() const { return m_port; }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

private:
    httplib::Server m_server;
    int m_port {0};
    std::atomic<bool> m_listenEnded {false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<Request> m_requests;
    std::deque<Reply> m_queued;
    int m_status {404};
    std::string m_body;
    bool m_held {false};
};

} // namespace zorvi::app
