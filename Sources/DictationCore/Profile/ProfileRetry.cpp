/*
 * Sorts a captured failure by rethrowing it, since an exception_ptr cannot be inspected in place.
 */
#include "Profile/ProfileRetry.h"

namespace zorvi::ProfileRetry {

std::optional<std::int64_t> retryRevision(const std::exception_ptr& failure)
{
    // Rethrowing a null exception_ptr is undefined behaviour.
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const ProfileAPIError& error) {
        if (const auto* conflict = error.as<ProfileAPIError::Conflict>())
            return conflict->profile.revision;
    } catch (...) { }
    return std::nullopt;
}

} // namespace zorvi::ProfileRetry
