/*
 * Sorts a reply status into an outcome; anything but 2xx, 422 and 429, such as 503, becomes
 * `failed`.
 */
#include "SupportMessages/SupportAnswer.h"

namespace zorvi {

SupportAnswer supportAnswer(int status)
{
    if (status >= 200 && status <= 299)
        return SupportAnswer::sent;
    if (status == 422)
        return SupportAnswer::invalid;
    if (status == 429)
        return SupportAnswer::rateLimited;
    return SupportAnswer::failed;
}

} // namespace zorvi
