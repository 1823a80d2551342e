/*
 * Runs the dictation connection by joining three parts: `m_logic` keeps the connection's state,
 * the transport does the socket I/O, and the token source supplies access tokens. The client
 * passes itself to `m_logic` and offers it the outward steps, such as fetching a token, opening a
 * socket or arranging a reconnect. Transport events come back through the main thread's event
 * loop, are passed to `m_logic`, and messages from the current socket go on to `onMessage`.
 */
#include "Adapters/Service/ServerClient.h"

#include "Adapters/Service/ClientVersion.h"
#include "Adapters/Service/WebSocketTransport.h"
#include "Auth/FixedToken.h"
#include "Auth/JWTClaims.h"
#include "Platform/System/DeviceIdentity.h"
#include "Service/ProtocolCodec.h"
#include "Support/Bytes.h"

#include <QMetaObject>
#include <QTimer>

namespace zorvi::app {

namespace {

constexpr std::chrono::seconds requestTimeout {60};

WebSocketTransport::Endpoint endpointOf(const QUrl& url)
{
    const bool secure = url.scheme() == QStringLiteral("wss");
    QString target = url.path(QUrl::FullyEncoded);
    // An HTTP request target cannot be empty, so a URL without a path asks for the root.
    if (target.isEmpty())
        target = QStringLiteral("/");
    if (url.hasQuery())
        target += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    return {secure, url.host().toStdString(), static_cast<std::uint16_t>(url.port(secure ? 443 : 80)),
        target.toStdString()};
}

} // namespace

// `options` is moved from, so `m_logic` reads `m_options`, which must therefore be declared before
// it. `m_mainThread` belongs to the thread that runs this constructor, so the client has to be
// created on the main thread.
ServerClient::ServerClient(QUrl url, std::shared_ptr<AccessTokenSource> tokens, ServerClientOptions options)
    : m_url(std::move(url))
    , m_tokens(std::move(tokens))
    , m_options(std::move(options))
    , m_logic(*this, m_options.now, m_options.diagnostics)
    , m_mainThread(std::make_unique<QObject>())
{
    // Options left empty get their real implementations here; those the caller supplied are kept.
    if (!m_options.tokenExpiry)
        m_options.tokenExpiry = [](const std::string& token) { return JWTClaims::expiry(token); };
    if (!m_options.deviceId)
        m_options.deviceId = [] { return DeviceIdentity::id(); };
    if (!m_options.after) {
        // The timer is bound to the context object, so Qt drops the pending work when that object
        // is destroyed.
        m_options.after = [context = m_mainThread.get()](Seconds delay, std::function<void()> work) {
            QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(delay), context, std::move(work));
        };
    }
    auto post = [context = m_mainThread.get()](std::function<void()> work) {
        // Queued even if called on the main thread, so a callback never runs in the middle of
        // another step.
        QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
    };
    m_transport = std::make_unique<WebSocketTransport>(std::move(post),
        WebSocketTransport::Callbacks {
            [this](SocketId socket) { m_logic.opened(socket); },
            [this](SocketId socket, SocketFrame frame) { received(socket, frame); },
            [this](SocketId socket, std::optional<int> code, std::optional<int> status) {
                m_logic.ended(socket, code, status);
            },
        });
}

std::unique_ptr<ServerClient> ServerClient::forLocalServer(
    int port, const std::string& token, ServerClientOptions options)
{
    QUrl url(QStringLiteral("ws://127.0.0.1:%1/v1/dictate").arg(port));
    return std::make_unique<ServerClient>(std::move(url), std::make_shared<FixedToken>(token), std::move(options));
}

ServerClient::~ServerClient()
{
    // The I/O thread ends before the object that receives its calls.
    m_transport.reset();
    // Destroying the context discards calls still queued for it. Their callbacks capture `this`,
    // so this must happen while `m_logic` still exists.
    m_mainThread.reset();
}

void ServerClient::send(const Bytes& frame)
{
    m_logic.send(textOf(frame));
}

void ServerClient::sendAudio(const Bytes& chunk)
{
    m_logic.sendAudio(textOf(chunk));
}

// `attempt` comes back unchanged with the answer, which lets `m_logic` tell which request it
// belongs to. The answer captures `this` and may come late, so it is wrapped by `m_guard`.
void ServerClient::requestToken(TokenRequest request, int attempt)
{
    auto answer = m_guard.weakly([this, attempt](std::optional<std::string> token) {
        std::optional<TimePoint> expiry;
        // Read before the token is moved away below. Without a token both values stay empty and
        // `m_logic` is still told.
        if (token)
            expiry = m_options.tokenExpiry(*token);
        m_logic.tokenArrived(attempt, std::move(token), expiry);
    });
    if (request == TokenRequest::renewal)
        m_tokens->handleUnauthorized(std::move(answer));
    else
        m_tokens->withAccessToken(std::move(answer));
}

// Headers are put together for each connection, so a changed time zone or a renewed token takes
// effect at the next one.
SocketId ServerClient::openSocket(const std::string& token)
{
    const WebSocketTransport::Headers headers {
        {"Authorization", "Bearer " + token},
        {"X-Zorvi-Version", ClientVersion::value()},
        {"x-zorvi-tz", currentTimeZoneId()},
        {"X-Zorvi-Device", m_options.deviceId()},
    };
    return m_transport->open(endpointOf(m_url), headers, requestTimeout);
}

void ServerClient::closeSocket(SocketId socket, int closeCode)
{
    m_transport->close(socket, closeCode);
}

void ServerClient::sendFrame(SocketId socket, const SocketFrame& frame)
{
    m_transport->send(socket, frame);
}

void ServerClient::scheduleReconnect(Seconds delay)
{
    // Timers are not cancelled; a newer one makes the older ones void. With the counter at 4, two
    // calls take 5 and 6: when the first timer fires, 5 no longer matches 6 and nothing happens,
    // and only the second reaches `reconnectDue`.
    const int generation = ++m_reconnectGeneration;
    m_options.after(delay, m_guard.weakly([this, generation] {
        if (generation == m_reconnectGeneration)
            m_logic.reconnectDue();
    }));
}

void ServerClient::readinessChanged(bool ready)
{
    m_options.diagnostics.log(ready ? "dictation socket: ready" : "dictation socket: no longer ready");
    if (onStateChange)
        onStateChange(ready);
}

// Builds the message locally, so listeners get it through the same callback as those decoded from
// the socket.
void ServerClient::reportUpdateRequired()
{
    if (onMessage)
        onMessage(ServerMessage {ServerMessage::UpdateRequired {}});
}

void ServerClient::received(SocketId socket, const SocketFrame& frame)
{
    // Frames are delivered through a queue, so one from a replaced socket can still arrive and
    // must not pass for the present session's.
    if (!m_logic.isCurrent(socket))
        return;
    // A frame that does not decode is dropped without a report, and the connection stays as it is.
    if (auto message = ProtocolCodec::decode(frame.payload); message && onMessage)
        onMessage(*message);
}

} // namespace zorvi::app
