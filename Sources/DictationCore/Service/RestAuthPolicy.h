#pragma once

namespace zorvi {

// What the REST client does with an answer before the endpoint sees it: the
// statuses that concern the sign-in rather than the call itself.
namespace RestAuthPolicy {

enum class Step {
    // The answer goes back to the endpoint unchanged.
    done,
    // The token was refused: renew it and send once more.
    retryWithRenewedToken,
    // The account no longer exists.
    signOut,
    // The service cannot be reached or keeps refusing.
    fail,
};

// `retried`: the request already went out once more with a renewed token.
Step after(int status, bool retried);

} // namespace RestAuthPolicy

} // namespace zorvi
