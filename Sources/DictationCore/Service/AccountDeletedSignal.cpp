/*
 * Recognises a deleted account by the close code of a closed socket or the HTTP status of a failed
 * handshake.
 */
#include "Service/AccountDeletedSignal.h"

#include "Service/SocketEnd.h"

namespace zorvi::AccountDeletedSignal {

bool confirms(const SocketEnd& end)
{
    if (const auto* closed = std::get_if<SocketEnd::Closed>(&end.value))
        return closed->code == 4410;
    if (const auto* refused = std::get_if<SocketEnd::HandshakeFailed>(&end.value))
        return refused->httpStatus == 410;
    return false;
}

} // namespace zorvi::AccountDeletedSignal
