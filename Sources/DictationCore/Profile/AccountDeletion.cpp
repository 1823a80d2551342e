/*
 * Drives the deletion as a chain of callbacks: a first attempt, then, after a could-not-close
 * answer only, the caller's pause and a second attempt. Each path through the chain calls done
 * with one outcome.
 */
#include "Profile/AccountDeletion.h"

#include "Profile/ProfileAPIError.h"

#include <memory>

namespace zorvi::AccountDeletion {

namespace {

// The message of a could-not-close answer (absent when empty), or nothing
// when the failure is any other.
std::optional<std::optional<std::string>> closeFailure(const std::exception_ptr& failure)
{
    // Rethrowing is how the type behind the pointer is found; the pointer must not be null, which
    // both callers check first.
    try {
        std::rethrow_exception(failure);
    } catch (const ProfileAPIError& error) {
        const auto* server = error.as<ProfileAPIError::ServerError>();
        if (server && server->status == 502 && server->code == closeFailedCode) {
            if (server->message.empty())
                return std::optional<std::string> {};
            return std::optional<std::string> {server->message};
        }
    } catch (...) { }
    return std::nullopt;
}

} // namespace

void run(Attempt attempt, BeforeRetry beforeRetry, std::function<void(Outcome)> done)
{
    // Shared because the second attempt may start after run has returned.
    auto shared = std::make_shared<Attempt>(std::move(attempt));
    (*shared)([shared, beforeRetry = std::move(beforeRetry), done = std::move(done)](std::exception_ptr first) {
        if (!first) {
            done(Deleted {});
            return;
        }
        auto firstClose = closeFailure(first);
        if (!firstClose) {
            done(Failed {});
            return;
        }
        beforeRetry([shared, remembered = std::move(*firstClose), done]() {
            (*shared)([remembered, done](std::exception_ptr second) {
                if (!second) {
                    done(Deleted {});
                    return;
                }
                // The later could-not-close answer wins, even with no message. If the second
                // attempt fails otherwise, say after a first answer of "busy", the outcome is
                // closeFailed with "busy".
                if (auto secondClose = closeFailure(second))
                    done(Failed {true, std::move(*secondClose)});
                else
                    done(Failed {true, remembered});
            });
        });
    });
}

} // namespace zorvi::AccountDeletion
