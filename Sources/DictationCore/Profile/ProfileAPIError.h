#pragma once

#include "Profile/ProfileView.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace zorvi {

// The one error of every REST call of the service: thrown by the REST client,
// told apart by its case.
class ProfileAPIError : public std::exception {
public:
    // HTTP 409: the write was made against an older revision; the service's profile.
    struct Conflict {
        ProfileView profile;
        bool operator==(const Conflict&) const = default;
    };
    // HTTP 422: the service's validation code ("duplicate", "too_long", …) and message.
    struct Validation {
        std::string code;
        std::string message;
        bool operator==(const Validation&) const = default;
    };
    // A failure status without a readable error body.
    struct Server {
        int status {0};
        bool operator==(const Server&) const = default;
    };
    // A failure status with a readable error body.
    struct ServerError {
        int status {0};
        std::string code;
        std::string message;
        bool operator==(const ServerError&) const = default;
    };
    struct NotFound {
        bool operator==(const NotFound&) const = default;
    };
    // Made by the REST client: the service could not be reached.
    struct Unreachable {
        bool operator==(const Unreachable&) const = default;
    };
    // Made by the REST client: no account is signed in.
    struct SignedOut {
        bool operator==(const SignedOut&) const = default;
    };
    // The service refuses this version of the application.
    struct UpdateRequired {
        bool operator==(const UpdateRequired&) const = default;
    };
    using Case
        = std::variant<Conflict, Validation, Server, ServerError, NotFound, Unreachable, SignedOut, UpdateRequired>;

    explicit ProfileAPIError(Case value);

    // The error for a failure answer; never fails.
    static ProfileAPIError from(int status, std::string_view body);

    const Case& value() const { return m_state->value; }
    template <typename T> const T* as() const { return std::get_if<T>(&m_state->value); }

    const char* what() const noexcept override { return m_state->description.c_str(); }

    bool operator==(const ProfileAPIError& other) const { return value() == other.value(); }

private:
    struct State {
        Case value;
        std::string description;
    };
    // Shared so that copying the exception never throws.
    std::shared_ptr<const State> m_state;
};

} // namespace zorvi
