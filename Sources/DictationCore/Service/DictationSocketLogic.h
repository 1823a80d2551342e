#pragma once

#include "Service/DictationSocketEffects.h"
#include "Service/HeldFrames.h"
#include "Service/RetryBackoff.h"
#include "Service/SocketNextStep.h"
#include "Support/Clock.h"
#include "Support/Diagnostics.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zorvi {

// The bookkeeping of the dictation socket client: connection attempts and
// their tokens, the reconnect back-off, what to do after a socket ends, and
// the frames held while a dictation moves to a fresh socket. It performs no
// input or output; every effect goes through `DictationSocketEffects`.
// Main thread only.
class DictationSocketLogic {
public:
    // How long a socket must stay open before its end starts the back-off
    // afresh: a service that accepts and at once closes each socket is not
    // called again every half second.
    static constexpr Seconds steadyOpen {10.0};

    DictationSocketLogic(DictationSocketEffects& effects, Now now, Diagnostics diagnostics);

    bool isReady() const { return m_isReady; }
    bool updateRequired() const { return m_updateRequired; }
    bool isConnecting() const { return m_connecting; }
    std::optional<SocketId> currentSocket() const { return m_socket; }

    // Owner's operations.
    void connect();
    void disconnect();
    void reconnectNow();
    void connectIfIdle();

    // The engine's frames.
    void send(std::string_view frame);
    void sendAudio(std::string_view chunk);

    // Reports from the effects.
    void tokenArrived(int attempt, std::optional<std::string> token, std::optional<TimePoint> expiry);
    void reconnectDue();
    void opened(SocketId socket);
    void ended(SocketId socket, std::optional<int> closeCode, std::optional<int> httpStatus);
    bool isCurrent(SocketId socket) const { return m_socket == socket; }

private:
    void requestToken(DictationSocketEffects::TokenRequest request);
    void scheduleReconnect();
    void cancelReconnect();
    void hold(SocketFrame frame, std::size_t byteCount);
    void becomeUnready();
    // The current socket is left: one that stayed open long enough starts the back-off afresh.
    void leaveSocket();
    void giveUpSocket();

    DictationSocketEffects& m_effects;
    Now m_now;
    Diagnostics m_diagnostics;
    bool m_isReady {false};
    bool m_updateRequired {false};
    std::optional<SocketId> m_socket;
    std::optional<TimePoint> m_socketTokenExpiry;
    int m_socketEpoch {0};
    RetryBackoff m_backoff;
    bool m_reconnectPending {false};
    int m_attempt {0};
    bool m_connecting {false};
    bool m_renewed {false};
    std::optional<std::pair<SocketId, SocketNextStep>> m_endHandled;
    std::optional<TimePoint> m_openedAt;
    // The last end logged before a reconnect, with the delay it waited: the
    // same end at the same step is not logged again.
    struct LoggedEnd {
        std::optional<int> closeCode;
        std::optional<int> httpStatus;
        double delay {0};
        bool operator==(const LoggedEnd&) const = default;
    };
    std::optional<LoggedEnd> m_lastLoggedEnd;
    HeldFrames m_held;
};

} // namespace zorvi
