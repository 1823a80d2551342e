/*
 * Decides when the dictation connection opens, retries and gives up, and acts on the outside only
 * through the effects object. An attempt begins with a token request; tokenArrived replaces the
 * old socket, opened sends the held frames and announces readiness, and ended turns the kind of
 * ending into the next step. Late token answers are recognised by their attempt number and late
 * socket reports by their socket id. Nothing here takes a lock, so calls must not overlap.
 */
#include "Service/DictationSocketLogic.h"

#include "Service/DictationSocketPolicy.h"
#include "Text/Unicode.h"

namespace zorvi {

namespace {

// Sent to a socket that is being replaced; closeNormal goes to one given up without a successor.
constexpr int closeGoingAway {1001};
constexpr int closeNormal {1000};

} // namespace

DictationSocketLogic::DictationSocketLogic(DictationSocketEffects& effects, Now now, Diagnostics diagnostics)
    : m_effects(effects)
    , m_now(std::move(now))
    , m_diagnostics(std::move(diagnostics))
{ }

void DictationSocketLogic::connect()
{
    // A reconnect left pending would come due later and start another attempt over this one.
    cancelReconnect();
    requestToken(DictationSocketEffects::TokenRequest::current);
}

void DictationSocketLogic::requestToken(DictationSocketEffects::TokenRequest request)
{
    // The number and the flag are set before the request because the token may arrive inside that
    // call. After attempt 5 begins, a token for attempt 4 is ignored.
    ++m_attempt;
    m_connecting = true;
    m_effects.requestToken(request, m_attempt);
}

void DictationSocketLogic::tokenArrived(int attempt, std::optional<std::string> token, std::optional<TimePoint> expiry)
{
    // A newer attempt or a disconnect happened while this token was on its way.
    if (attempt != m_attempt)
        return;
    m_connecting = false;
    leaveSocket();
    if (m_socket) {
        const SocketId old = *m_socket;
        // Cleared before the close, so an end reported for the old socket no longer concerns the
        // current one.
        m_socket.reset();
        m_effects.closeSocket(old, closeGoingAway);
    }
    becomeUnready();
    if (token) {
        m_socket = m_effects.openSocket(*token);
        m_socketTokenExpiry = expiry;
        // The epoch is taken at opening, so a later account deletion is reported for the session
        // this socket belonged to.
        m_socketEpoch = m_effects.sessionEpoch();
        m_endHandled.reset();
        return;
    }
    // No socket will open for the held frames now, so they are not kept for a later dictation.
    m_held.drop();
    if (m_effects.isSignedOut()) {
        m_diagnostics.log("dictation socket: signed out, not connecting");
        return;
    }
    scheduleReconnect();
}

void DictationSocketLogic::scheduleReconnect()
{
    // Leaving early also avoids drawing another delay from the back-off, which would lengthen the
    // waits for a single failure.
    if (m_reconnectPending)
        return;
    m_reconnectPending = true;
    m_effects.scheduleReconnect(m_backoff.next());
}

void DictationSocketLogic::cancelReconnect()
{
    if (!m_reconnectPending)
        return;
    m_reconnectPending = false;
    m_effects.cancelReconnect();
}

void DictationSocketLogic::reconnectDue()
{
    if (!m_reconnectPending)
        return;
    // Cleared first, so connect does not cancel a reconnect that has already come due.
    m_reconnectPending = false;
    connect();
}

void DictationSocketLogic::send(std::string_view frame)
{
    SocketFrame message {SocketFrame::Kind::text, Unicode::sanitized(frame)};
    // While holding, every frame queues, even though the old socket may still be open; otherwise
    // later frames would overtake the held start.
    if (m_held.isHolding()) {
        hold(std::move(message), frame.size());
        return;
    }
    // Only a start frame may move to a fresh socket; the other frames of a dictation stay on the
    // socket that carries it.
    if (m_socket && DictationSocketPolicy::isStart(frame)
        && DictationSocketPolicy::needsFreshSocket(m_socketTokenExpiry, m_now())) {
        m_diagnostics.log("dictation socket: token about to expire, the start goes on a fresh socket");
        // Holding begins before connect, so the start is already queued if the new socket opens at
        // once.
        m_held.startHolding();
        hold(std::move(message), frame.size());
        // The old socket stays current until the new token arrives.
        connect();
        return;
    }
    // Without a socket the frame is dropped and nothing is reported.
    if (m_socket)
        m_effects.sendFrame(*m_socket, message);
}

void DictationSocketLogic::sendAudio(std::string_view chunk)
{
    SocketFrame message {SocketFrame::Kind::binary, std::string(chunk)};
    if (m_held.isHolding()) {
        hold(std::move(message), chunk.size());
        return;
    }
    if (m_socket)
        m_effects.sendFrame(*m_socket, message);
}

void DictationSocketLogic::hold(SocketFrame frame, std::size_t byteCount)
{
    if (m_held.hold(std::move(frame), byteCount) == HeldFrames::Hold::droppedOverLimit)
        m_diagnostics.error("dictation socket: held frames over the limit, dropped");
}

void DictationSocketLogic::opened(SocketId socket)
{
    if (!isCurrent(socket))
        return;
    // The back-off starts afresh only once the socket has stayed open a while.
    m_openedAt = m_now();
    m_renewed = false;
    m_updateRequired = false;
    // The held frames go out before readiness is announced, so that frames sent in reaction to it
    // come after them.
    for (const SocketFrame& frame : m_held.take())
        m_effects.sendFrame(socket, frame);
    const bool wasReady = m_isReady;
    m_isReady = true;
    if (!wasReady)
        m_effects.readinessChanged(true);
}

void DictationSocketLogic::ended(SocketId socket, std::optional<int> closeCode, std::optional<int> httpStatus)
{
    if (!isCurrent(socket))
        return;
    const SocketNextStep step
        = DictationSocketPolicy::next(DictationSocketPolicy::endOf(closeCode, httpStatus), m_renewed);
    // A socket often ends twice (a read failure, then the close); a later report
    // acts only when it calls for something other than a plain reconnect.
    if (m_endHandled && m_endHandled->first == socket
        && (step == SocketNextStep::reconnectWithBackoff || step == m_endHandled->second))
        return;
    m_endHandled = std::pair {socket, step};
    // If a first report scheduled a retry and a second one calls for signing out, the retry is
    // called off here.
    cancelReconnect();
    becomeUnready();
    m_held.drop();
    // Must precede the reading of the back-off below, so that a socket that stayed open long
    // enough starts the delays afresh.
    leaveSocket();
    // The coming delay is part of what is compared, so a repeated failure is logged again only
    // while the delay changes. Ends with any other next step are logged each time they are
    // handled.
    const std::optional<LoggedEnd> end = step == SocketNextStep::reconnectWithBackoff
        ? std::optional(LoggedEnd {closeCode, httpStatus, m_backoff.peek().count()})
        : std::nullopt;
    if (!end || end != m_lastLoggedEnd)
        m_diagnostics.log("dictation socket ended code=" + std::to_string(closeCode.value_or(0))
            + " status=" + std::to_string(httpStatus.value_or(0)));
    m_lastLoggedEnd = end;

    switch (step) {
    case SocketNextStep::reconnectWithBackoff:
        scheduleReconnect();
        break;
    case SocketNextStep::renewTokenThenReconnect:
        // Tells the policy at the next end that a renewed token was already tried; it is cleared
        // when a socket opens, on disconnect and in reconnectNow.
        m_renewed = true;
        requestToken(DictationSocketEffects::TokenRequest::renewal);
        break;
    case SocketNextStep::signOut:
        m_diagnostics.log("dictation socket: account deleted, signing out");
        giveUpSocket();
        m_effects.accountDeleted(m_socketEpoch);
        break;
    // Nothing is scheduled, so the connection stays down until a call such as connectIfIdle starts
    // a new attempt.
    case SocketNextStep::waitForNextUse:
        break;
    case SocketNextStep::updateRequired:
        m_diagnostics.log("dictation socket: this version is too old, update required");
        m_updateRequired = true;
        giveUpSocket();
        m_effects.reportUpdateRequired();
        break;
    }
}

void DictationSocketLogic::disconnect()
{
    // A token still on its way then belongs to an old attempt. The back-off keeps its value.
    ++m_attempt;
    m_connecting = false;
    m_renewed = false;
    cancelReconnect();
    m_held.drop();
    giveUpSocket();
    becomeUnready();
}

void DictationSocketLogic::reconnectNow()
{
    m_backoff.reset();
    // Forgetting the last logged end lets the same failure be logged again after a fresh start.
    m_lastLoggedEnd.reset();
    m_renewed = false;
    connect();
}

void DictationSocketLogic::connectIfIdle()
{
    // A reconnect that is only waiting for its delay counts as idle, so this call skips the rest
    // of the wait.
    if (!m_isReady && !m_connecting)
        reconnectNow();
}

void DictationSocketLogic::leaveSocket()
{
    // A socket that never opened has no opening time, so failed attempts in a row keep their
    // growing delays.
    if (m_openedAt && Seconds(m_now() - *m_openedAt) >= steadyOpen) {
        m_backoff.reset();
        m_lastLoggedEnd.reset();
    }
    m_openedAt.reset();
}

void DictationSocketLogic::becomeUnready()
{
    // Readiness is reported only when it changes, so callers may repeat this call freely.
    if (!m_isReady)
        return;
    m_isReady = false;
    m_effects.readinessChanged(false);
}

void DictationSocketLogic::giveUpSocket()
{
    if (!m_socket)
        return;
    const SocketId socket = *m_socket;
    m_socket.reset();
    m_effects.closeSocket(socket, closeNormal);
}

} // namespace zorvi
