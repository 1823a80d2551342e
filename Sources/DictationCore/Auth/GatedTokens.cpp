/*
 * Passes token requests and session queries straight to the session, but account-deleted reports
 * to the gate, with flag and epoch unchanged. The session is held by reference and must outlive
 * this object; the gate is shared.
 */
#include "Auth/GatedTokens.h"

#include "Auth/AuthSession.h"
#include "Settings/SignOutGate.h"

namespace zorvi {

GatedTokens::GatedTokens(AuthSession& auth, std::shared_ptr<SignOutGate> gate)
    : m_auth(auth)
    , m_gate(std::move(gate))
{ }

void GatedTokens::withAccessToken(TokenBody body)
{
    m_auth.withAccessToken(std::move(body));
}

void GatedTokens::handleUnauthorized(TokenBody body)
{
    m_auth.handleUnauthorized(std::move(body));
}

bool GatedTokens::isSignedOut() const
{
    return m_auth.isSignedOut();
}

int GatedTokens::sessionEpoch() const
{
    return m_auth.sessionEpoch();
}

void GatedTokens::accountDeleted(bool confirmed, int epoch)
{
    m_gate->accountDeleted(confirmed, epoch);
}

} // namespace zorvi
