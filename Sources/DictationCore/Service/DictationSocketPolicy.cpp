/*
 * Turns the way a socket ended into the client's next step, and tells when a dictation needs a
 * fresh socket. The raw close code and HTTP status are first sorted into one kind of end, which is
 * then tested against the account-deleted signal, the close codes and the refusal statuses, in
 * that order. Nothing is stored here: the caller passes in whether the token was already renewed,
 * and that flag stops a refused token from being renewed over and over.
 */
#include "Service/DictationSocketPolicy.h"

#include "Service/AccountDeletedSignal.h"
#include "Support/Json.h"
#include "Support/JsonField.h"

#include <nlohmann/json.hpp>

namespace zorvi::DictationSocketPolicy {

namespace {

SocketNextStep afterClose(int code, bool alreadyRenewed)
{
    switch (code) {
    case 4000:
        return SocketNextStep::waitForNextUse;
    case 4401:
        return alreadyRenewed ? SocketNextStep::waitForNextUse : SocketNextStep::renewTokenThenReconnect;
    default:
        return SocketNextStep::reconnectWithBackoff;
    }
}

SocketNextStep afterRefusal(int status, bool alreadyRenewed)
{
    switch (status) {
    case 401:
        return alreadyRenewed ? SocketNextStep::waitForNextUse : SocketNextStep::renewTokenThenReconnect;
    case 426:
        return SocketNextStep::updateRequired;
    default:
        return SocketNextStep::reconnectWithBackoff;
    }
}

} // namespace

SocketNextStep next(const SocketEnd& end, bool alreadyRenewed)
{
    // Asked before the two tables, which would otherwise answer the same end with a step of their
    // own.
    if (AccountDeletedSignal::confirms(end))
        return SocketNextStep::signOut;
    if (const auto* closed = std::get_if<SocketEnd::Closed>(&end.value))
        return afterClose(closed->code, alreadyRenewed);
    if (const auto* refused = std::get_if<SocketEnd::HandshakeFailed>(&end.value))
        return afterRefusal(refused->httpStatus, alreadyRenewed);
    return SocketNextStep::reconnectWithBackoff;
}

bool needsFreshSocket(std::optional<TimePoint> tokenExpiresAt, TimePoint now)
{
    if (!tokenExpiresAt)
        return false;
    // With 59 seconds left this is true, with exactly 60 it is false; a past expiry gives a
    // negative difference and so is true as well.
    return *tokenExpiresAt - now < renewMargin;
}

bool isStart(std::string_view frame)
{
    const auto parsed = parseJson(frame);
    if (!parsed || !parsed->is_object())
        return false;
    return JsonField::string(*parsed, "type") == "start";
}

SocketEnd endOf(std::optional<int> closeCode, std::optional<int> httpStatus)
{
    if (closeCode)
        return {SocketEnd::Closed {*closeCode}};
    if (httpStatus && *httpStatus != 101)
        return {SocketEnd::HandshakeFailed {*httpStatus}};
    return {SocketEnd::Failed {}};
}

} // namespace zorvi::DictationSocketPolicy
