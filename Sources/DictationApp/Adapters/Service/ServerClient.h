#pragma once

#include "Auth/AccessTokenSource.h"
#include "Ports/ServerMessage.h"
#include "Ports/ServerPort.h"
#include "Service/DictationSocketEffects.h"
#include "Service/DictationSocketLogic.h"
#include "Support/AliveGuard.h"
#include "Support/Clock.h"
#include "Support/Diagnostics.h"

#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvi::app {

class WebSocketTransport;

struct ServerClientOptions {
    Now now {systemNow()};
    // Runs `work` after `delay` on the main thread; reconnects wait through it.
    std::function<void(Seconds delay, std::function<void()> work)> after;
    // When a token expires, so that a dictation never starts on a socket about
    // to lose it. Default: the token's "exp" claim.
    std::function<std::optional<TimePoint>(const std::string& token)> tokenExpiry;
    // The value of "X-Zorvi-Device". Default: this device's identifier.
    std::function<std::string()> deviceId;
    Diagnostics diagnostics;
};

// The dictation socket to the service: one WebSocket at a time, authenticated
// with a token from the token source, carrying the engine's control frames and
// audio, reconnecting, renewing or giving up as each end of the socket calls
// for. The decisions are `DictationSocketLogic`'s; this class does the I/O.
// Main thread only; every callback arrives on the main thread.
class ServerClient final : public ServerPort, private DictationSocketEffects {
public:
    ServerClient(QUrl url, std::shared_ptr<AccessTokenSource> tokens, ServerClientOptions options = {});
    // The built-in server on the loopback interface at `port`, with its shared token.
    static std::unique_ptr<ServerClient> forLocalServer(
        int port, const std::string& token, ServerClientOptions options = {});
    ~ServerClient() override;

    ServerClient(const ServerClient&) = delete;
    ServerClient& operator=(const ServerClient&) = delete;

    // Every decoded message, and `UpdateRequired` when the service refuses this version.
    std::function<void(const ServerMessage&)> onMessage;
    // True when a socket opened, false when a ready socket is lost.
    std::function<void(bool ready)> onStateChange;

    const QUrl& url() const { return m_url; }

    bool isReady() const override { return m_logic.isReady(); }
    bool updateRequired() const override { return m_logic.updateRequired(); }
    void send(const Bytes& frame) override;
    void sendAudio(const Bytes& chunk) override;

    void connect() { m_logic.connect(); }
    // Closed for good until the next connect; the back-off keeps its value.
    void disconnect() { m_logic.disconnect(); }
    void reconnectNow() { m_logic.reconnectNow(); }
    void connectIfIdle() { m_logic.connectIfIdle(); }

private:
    void requestToken(TokenRequest request, int attempt) override;
    bool isSignedOut() const override { return m_tokens->isSignedOut(); }
    int sessionEpoch() const override { return m_tokens->sessionEpoch(); }
    void accountDeleted(int epoch) override { m_tokens->accountDeleted(true, epoch); }
    SocketId openSocket(const std::string& token) override;
    void closeSocket(SocketId socket, int closeCode) override;
    void sendFrame(SocketId socket, const SocketFrame& frame) override;
    void scheduleReconnect(Seconds delay) override;
    void cancelReconnect() override { ++m_reconnectGeneration; }
    void readinessChanged(bool ready) override;
    void reportUpdateRequired() override;

    void received(SocketId socket, const SocketFrame& frame);

    QUrl m_url;
    std::shared_ptr<AccessTokenSource> m_tokens;
    ServerClientOptions m_options;
    DictationSocketLogic m_logic;
    // Token answers and reconnects that arrive after the client is gone are dropped.
    AliveGuard m_guard;
    int m_reconnectGeneration {0};
    // Receives the transport's callbacks on the main thread; its queued calls die with it.
    std::unique_ptr<QObject> m_mainThread;
    std::unique_ptr<WebSocketTransport> m_transport;
};

} // namespace zorvi::app
