/*
 * Picks the step for sign-in statuses; a 401 earns one renewal, and a second one fails instead of
 * looping.
 */
#include "Service/RestAuthPolicy.h"

namespace zorvi::RestAuthPolicy {

Step after(int status, bool retried)
{
    if (status == 503)
        return Step::fail;
    if (status == 410)
        return Step::signOut;
    if (status == 401)
        return retried ? Step::fail : Step::retryWithRenewedToken;
    return Step::done;
}

} // namespace zorvi::RestAuthPolicy
