/*
 * Picks the account row, testing the bundled server first so that it wins over whatever session
 * state is passed in.
 */
#include "Routing/AppMenuAccount.h"

namespace zorvi {

AppMenuAccount AppMenuAccount::of(bool usesBundledServer, const AuthState& state, const AppMenuAccount& current)
{
    if (usesBundledServer)
        return {NotNeeded {}};
    if (const auto* signedIn = std::get_if<AuthSignedIn>(&state))
        return {SignedIn {signedIn->email}};
    if (std::holds_alternative<AuthSignedOut>(state))
        return {SignedOut {}};
    return current;
}

} // namespace zorvi
