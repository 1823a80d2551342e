/*
 * Sorts a failed answer into an error case by its status and body, and words that case for what().
 * from() runs its checks in order and the first match wins; the constructor then stores the case
 * and its description together in one immutable state that copies share.
 */
#include "Profile/ProfileAPIError.h"

#include "Support/JsonRead.h"
#include "Support/Overloaded.h"
#include "Wire/ErrorBody.h"
#include "Wire/ServerRefusal.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace zorvi {

namespace {

std::string describe(const ProfileAPIError::Case& value)
{
    using Error = ProfileAPIError;
    // There is no catch-all handler, so a case added to the variant does not compile until it is
    // described here. The handlers must share one return type, which is why plain literals are
    // wrapped in std::string.
    return std::visit(Overloaded {
                          [](const Error::Conflict& conflict) {
                              return "profile conflict, service revision " + std::to_string(conflict.profile.revision);
                          },
                          [](const Error::Validation& validation) {
                              return "validation failed: " + validation.code + " " + validation.message;
                          },
                          [](const Error::Server& server) { return "server status " + std::to_string(server.status); },
                          [](const Error::ServerError& error) {
                              return "server status " + std::to_string(error.status) + ": " + error.code + " "
                                  + error.message;
                          },
                          [](const Error::NotFound&) { return std::string("not found"); },
                          [](const Error::Unreachable&) { return std::string("service unreachable"); },
                          [](const Error::SignedOut&) { return std::string("signed out"); },
                          [](const Error::UpdateRequired&) { return std::string("update required"); },
                      },
        value);
}

struct ConflictBody {
    ProfileView profile;

    static ConflictBody fromJson(const Json& value)
    {
        return {JsonRead::required(value, "profile", ProfileView::fromJson)};
    }
};

} // namespace

ProfileAPIError::ProfileAPIError(Case value)
{
    // Described before the move below, which would leave `value` emptied.
    std::string description = describe(value);
    m_state = std::make_shared<const State>(State {std::move(value), std::move(description)});
}

ProfileAPIError ProfileAPIError::from(int status, std::string_view body)
{
    // Asked before the status checks, so a refusal of this version wins over whatever its status
    // would otherwise mean.
    if (ServerRefusal::isUpdateRequired(status, body))
        return ProfileAPIError(UpdateRequired {});
    const auto errorBody = ErrorBody::decode(body);
    if (status == 404)
        return ProfileAPIError(NotFound {});
    if (status == 409) {
        // A 409 without a readable profile falls through: with an error body it becomes
        // ServerError with status 409, otherwise Server.
        if (auto conflict = JsonRead::document<ConflictBody>(body))
            return ProfileAPIError(Conflict {std::move(conflict->profile)});
    }
    if (status == 422) {
        if (errorBody)
            return ProfileAPIError(Validation {errorBody->code, errorBody->message});
        // An unreadable body still gives Validation, so callers need not look for a 422 under
        // Server.
        return ProfileAPIError(Validation {"invalid", ""});
    }
    if (errorBody)
        return ProfileAPIError(ServerError {status, errorBody->code, errorBody->message});
    return ProfileAPIError(Server {status});
}

} // namespace zorvi
