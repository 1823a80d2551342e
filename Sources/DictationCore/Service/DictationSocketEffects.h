#pragma once

#include "Service/SocketFrame.h"
#include "Support/Clock.h"

#include <cstdint>
#include <string>

namespace zorvi {

// Identifies one socket (one connection attempt that got as far as opening).
using SocketId = std::uint64_t;

// Everything the dictation socket logic asks of the world: the token source,
// the sockets, a single pending reconnect and the owner. The application's
// socket client implements it; tests record the calls.
class DictationSocketEffects {
public:
    enum class TokenRequest { current, renewal };

    virtual ~DictationSocketEffects() = default;

    // Answered later (or at once) with `DictationSocketLogic::tokenArrived`.
    virtual void requestToken(TokenRequest request, int attempt) = 0;
    virtual bool isSignedOut() const = 0;
    virtual int sessionEpoch() const = 0;
    virtual void accountDeleted(int epoch) = 0;

    // Opens a socket with "Bearer <token>"; its end and opening are reported back.
    virtual SocketId openSocket(const std::string& token) = 0;
    virtual void closeSocket(SocketId socket, int closeCode) = 0;
    virtual void sendFrame(SocketId socket, const SocketFrame& frame) = 0;

    // At most one reconnect is pending; when it is due the client calls `reconnectDue`.
    virtual void scheduleReconnect(Seconds delay) = 0;
    virtual void cancelReconnect() = 0;

    virtual void readinessChanged(bool ready) = 0;
    virtual void reportUpdateRequired() = 0;
};

} // namespace zorvi
