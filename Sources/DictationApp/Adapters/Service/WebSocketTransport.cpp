// The only file that includes Boost.Beast: it takes long to compile, so it
// changes rarely and nothing else depends on its headers.
#include "Adapters/Service/WebSocketTransport.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <openssl/ssl.h>
#include <thread>
#include <unordered_map>

namespace zorvi::app {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = beast::error_code;

namespace {

// The system's trust store takes tens of milliseconds to load: it is read once
// per process, and only when a TLS socket first needs it.
asio::ssl::context& tlsContext()
{
    static asio::ssl::context context = [] {
        asio::ssl::context tls {asio::ssl::context::tls_client};
        tls.set_default_verify_paths();
        tls.set_verify_mode(asio::ssl::verify_peer);
        return tls;
    }();
    return context;
}

// After a close frame or a protocol error the WebSocket layer tears the
// connection down by reading until the peer hangs up, with no time limit; a
// peer that keeps TCP open would hold the socket for ever. The session is told
// when that teardown starts and closes the TCP socket itself after this long.
constexpr std::chrono::seconds teardownLimit {3};

// A TCP stream that tells its owner when the WebSocket layer above it starts
// tearing the connection down.
class TeardownNoticeStream : public beast::tcp_stream {
public:
    using beast::tcp_stream::basic_stream;

    std::function<void()> onTeardown;
};

// Found by argument-dependent lookup from the WebSocket layer, in preference
// to the library's own teardown, which each then runs unchanged.
template <typename Handler> void async_teardown(beast::role_type role, TeardownNoticeStream& stream, Handler&& handler)
{
    if (stream.onTeardown)
        stream.onTeardown();
    beast::async_teardown(role, static_cast<beast::tcp_stream&>(stream), std::forward<Handler>(handler));
}

template <typename Handler>
void async_teardown(beast::role_type role, beast::ssl_stream<TeardownNoticeStream>& stream, Handler&& handler)
{
    TeardownNoticeStream& lowest = beast::get_lowest_layer(stream);
    if (lowest.onTeardown)
        lowest.onTeardown();
    beast::async_teardown(role, stream, std::forward<Handler>(handler));
}

class Session : public std::enable_shared_from_this<Session> {
public:
    virtual ~Session() = default;
    virtual void start() = 0;
    virtual void send(SocketFrame frame) = 0;
    virtual void close(int code) = 0;
};

// One socket's life on the I/O thread: resolve, connect, (TLS,) upgrade, then
// read until the end, which is reported exactly once.
template <typename Stream> class StreamSession final : public Session {
public:
    using Report = std::function<void(std::function<void(const WebSocketTransport::Callbacks&)>)>;
    using Forget = std::function<void(SocketId)>;

    StreamSession(SocketId id, asio::io_context& context, std::unique_ptr<websocket::stream<Stream>> stream,
        WebSocketTransport::Endpoint endpoint, WebSocketTransport::Headers headers, std::chrono::seconds timeout,
        Report report, Forget forget)
        : m_id(id)
        , m_resolver(context)
        , m_teardownBound(context)
        , m_ws(std::move(stream))
        , m_endpoint(std::move(endpoint))
        , m_headers(std::move(headers))
        , m_timeout(timeout)
        , m_report(std::move(report))
        , m_forget(std::move(forget))
    { }

    void start() override
    {
        m_resolver.async_resolve(m_endpoint.host, std::to_string(m_endpoint.port),
            [self = shared()](error_code ec, tcp::resolver::results_type results) {
                if (ec)
                    return self->end(std::nullopt);
                self->connect(results);
            });
    }

    // Frames sent while the socket is still opening wait for it, in order.
    void send(SocketFrame frame) override
    {
        if (m_ended || m_closing)
            return;
        m_outbox.push_back(std::move(frame));
        if (m_open && m_outbox.size() == 1)
            writeNext();
    }

    void close(int code) override
    {
        if (m_ended)
            return;
        m_closing = true;
        m_closeCode = code;
        if (!m_open) {
            // Still connecting: drop the connection; the pending operation then fails.
            m_resolver.cancel();
            error_code ignored;
            beast::get_lowest_layer(*m_ws).socket().close(ignored);
            return;
        }
        m_ws->async_close(websocket::close_reason(static_cast<std::uint16_t>(code)), [self = shared()](error_code) {
            error_code ignored;
            beast::get_lowest_layer(*self->m_ws).socket().close(ignored);
        });
    }

private:
    std::shared_ptr<StreamSession> shared() { return std::static_pointer_cast<StreamSession>(shared_from_this()); }

    void connect(const tcp::resolver::results_type& results)
    {
        auto& lowest = beast::get_lowest_layer(*m_ws);
        lowest.expires_after(m_timeout);
        lowest.async_connect(results, [self = shared()](error_code ec, const tcp::endpoint&) {
            if (ec || self->m_closing)
                return self->end(std::nullopt);
            // Small frames go out at once: with Nagle's algorithm the "stop" that
            // follows the audio waits for the peer's delayed acknowledgement.
            beast::get_lowest_layer(*self->m_ws).socket().set_option(tcp::no_delay(true), ec);
            if (ec)
                return self->end(std::nullopt);
            self->secure();
        });
    }

    void secure()
    {
        if constexpr (std::is_same_v<Stream, beast::ssl_stream<TeardownNoticeStream>>) {
            auto& tls = m_ws->next_layer();
            if (!SSL_set_tlsext_host_name(tls.native_handle(), m_endpoint.host.c_str()))
                return end(std::nullopt);
            tls.set_verify_callback(asio::ssl::host_name_verification(m_endpoint.host));
            tls.async_handshake(asio::ssl::stream_base::client, [self = shared()](error_code ec) {
                if (ec || self->m_closing)
                    return self->end(std::nullopt);
                self->upgrade();
            });
        } else {
            upgrade();
        }
    }

    void upgrade()
    {
        m_ws->set_option(websocket::stream_base::decorator([headers = m_headers](websocket::request_type& request) {
            for (const auto& [name, value] : headers)
                request.set(name, value);
        }));
        const bool defaultPort = m_endpoint.port == (m_endpoint.secure ? 443 : 80);
        const std::string host
            = defaultPort ? m_endpoint.host : m_endpoint.host + ":" + std::to_string(m_endpoint.port);
        // The asynchronous handshake fills in the response of a refused
        // upgrade; the synchronous one leaves it empty. A failure before any
        // answer leaves the response untouched, so it starts without a status
        // (a default response claims 200).
        m_response.result(0U);
        m_ws->async_handshake(m_response, host, m_endpoint.target, [self = shared()](error_code ec) {
            const unsigned status = self->m_response.result_int();
            if (ec)
                return self->end(
                    std::nullopt, status != 0 ? std::optional<int>(static_cast<int>(status)) : std::nullopt);
            beast::get_lowest_layer(*self->m_ws).expires_never();
            self->m_ws->set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
            self->watchForTheEnd();
            self->m_open = true;
            if (self->m_closing) {
                self->m_closing = false;
                return self->close(self->m_closeCode);
            }
            self->m_report([id = self->m_id](const auto& callbacks) { callbacks.opened(id); });
            if (!self->m_outbox.empty())
                self->writeNext();
            self->read();
        });
    }

    // The stream owns both callbacks and outlives every operation that calls them.
    void watchForTheEnd()
    {
        m_ws->control_callback([this](websocket::frame_type kind, beast::string_view) {
            if (kind == websocket::frame_type::close)
                ending();
        });
        beast::get_lowest_layer(*m_ws).onTeardown = [this] { ending(); };
    }

    // A close frame came or the connection is being torn down: the socket has
    // ended for its owner now, and the TCP connection gets a bounded time to go.
    void ending()
    {
        end(peerCloseCode(), 101);
        if (m_teardownBounded)
            return;
        m_teardownBounded = true;
        m_teardownBound.expires_after(teardownLimit);
        m_teardownBound.async_wait([self = shared()](error_code ec) {
            if (ec)
                return;
            error_code ignored;
            beast::get_lowest_layer(*self->m_ws).socket().close(ignored);
        });
    }

    std::optional<int> peerCloseCode() const
    {
        if (m_ws->reason().code == websocket::close_code::none)
            return std::nullopt;
        return static_cast<int>(m_ws->reason().code);
    }

    void read()
    {
        m_ws->async_read(m_buffer, [self = shared()](error_code ec, std::size_t) {
            if (ec) {
                self->m_teardownBound.cancel();
                return self->end(ec == websocket::error::closed ? self->peerCloseCode() : std::nullopt, 101);
            }
            SocketFrame frame {self->m_ws->got_text() ? SocketFrame::Kind::text : SocketFrame::Kind::binary,
                beast::buffers_to_string(self->m_buffer.data())};
            self->m_buffer.consume(self->m_buffer.size());
            self->m_report([id = self->m_id, frame = std::move(frame)](
                               const auto& callbacks) mutable { callbacks.received(id, std::move(frame)); });
            self->read();
        });
    }

    void writeNext()
    {
        const SocketFrame& frame = m_outbox.front();
        m_ws->binary(frame.kind == SocketFrame::Kind::binary);
        m_ws->async_write(asio::buffer(frame.payload), [self = shared()](error_code ec, std::size_t) {
            self->m_outbox.pop_front();
            if (ec) {
                // The read loop reports the end; frames behind a failed one are lost with it.
                self->m_outbox.clear();
                return;
            }
            if (!self->m_outbox.empty())
                self->writeNext();
        });
    }

    void end(std::optional<int> closeCode, std::optional<int> httpStatus = std::nullopt)
    {
        if (m_ended)
            return;
        m_ended = true;
        m_open = false;
        m_report(
            [id = m_id, closeCode, httpStatus](const auto& callbacks) { callbacks.ended(id, closeCode, httpStatus); });
        m_forget(m_id);
    }

    SocketId m_id;
    tcp::resolver m_resolver;
    asio::steady_timer m_teardownBound;
    bool m_teardownBounded {false};
    std::unique_ptr<websocket::stream<Stream>> m_ws;
    WebSocketTransport::Endpoint m_endpoint;
    WebSocketTransport::Headers m_headers;
    std::chrono::seconds m_timeout;
    Report m_report;
    Forget m_forget;
    websocket::response_type m_response;
    beast::flat_buffer m_buffer;
    std::deque<SocketFrame> m_outbox;
    bool m_open {false};
    bool m_closing {false};
    int m_closeCode {1000};
    bool m_ended {false};
};

} // namespace

class WebSocketTransport::Impl {
public:
    Impl(Post post, Callbacks callbacks)
        : m_post(std::move(post))
        , m_callbacks(std::make_shared<Callbacks>(std::move(callbacks)))
        , m_work(asio::make_work_guard(m_context))
        , m_thread([this] { m_context.run(); })
    { }

    ~Impl()
    {
        m_work.reset();
        m_context.stop();
        m_thread.join();
        m_sessions.clear();
    }

    SocketId open(const Endpoint& endpoint, Headers headers, std::chrono::seconds timeout)
    {
        const SocketId id = ++m_lastId;
        asio::post(m_context, [this, id, endpoint, headers = std::move(headers), timeout]() mutable {
            auto report = [this](std::function<void(const Callbacks&)> call) {
                m_post([callbacks = m_callbacks, call = std::move(call)] { call(*callbacks); });
            };
            auto forget = [this](SocketId ended) { m_sessions.erase(ended); };
            std::shared_ptr<Session> session;
            if (endpoint.secure) {
                using Stream = beast::ssl_stream<TeardownNoticeStream>;
                session = std::make_shared<StreamSession<Stream>>(id, m_context,
                    std::make_unique<websocket::stream<Stream>>(m_context, tlsContext()), endpoint, std::move(headers),
                    timeout, std::move(report), std::move(forget));
            } else {
                using Stream = TeardownNoticeStream;
                session = std::make_shared<StreamSession<Stream>>(id, m_context,
                    std::make_unique<websocket::stream<Stream>>(m_context), endpoint, std::move(headers), timeout,
                    std::move(report), std::move(forget));
            }
            m_sessions[id] = session;
            session->start();
        });
        return id;
    }

    void send(SocketId socket, SocketFrame frame)
    {
        asio::post(m_context, [this, socket, frame = std::move(frame)]() mutable {
            if (auto it = m_sessions.find(socket); it != m_sessions.end())
                it->second->send(std::move(frame));
        });
    }

    void close(SocketId socket, int code)
    {
        asio::post(m_context, [this, socket, code] {
            auto it = m_sessions.find(socket);
            if (it == m_sessions.end())
                return;
            // The session keeps itself alive through its pending operations.
            std::shared_ptr<Session> session = std::move(it->second);
            m_sessions.erase(it);
            session->close(code);
        });
    }

private:
    Post m_post;
    std::shared_ptr<Callbacks> m_callbacks;
    asio::io_context m_context;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    // Touched only on the I/O thread (and after it has ended).
    std::unordered_map<SocketId, std::shared_ptr<Session>> m_sessions;
    SocketId m_lastId {0};
    std::thread m_thread;
};

WebSocketTransport::WebSocketTransport(Post post, Callbacks callbacks)
    : m_impl(std::make_unique<Impl>(std::move(post), std::move(callbacks)))
{ }

WebSocketTransport::~WebSocketTransport() = default;

SocketId WebSocketTransport::open(const Endpoint& endpoint, Headers headers, std::chrono::seconds handshakeTimeout)
{
    return m_impl->open(endpoint, std::move(headers), handshakeTimeout);
}

void WebSocketTransport::send(SocketId socket, SocketFrame frame)
{
    m_impl->send(socket, std::move(frame));
}

void WebSocketTransport::close(SocketId socket, int code)
{
    m_impl->close(socket, code);
}

} // namespace zorvi::app
