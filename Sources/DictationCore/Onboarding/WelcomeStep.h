#pragma once

#include "Onboarding/SignInMethod.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zorvi {

// What the sign-in window shows.
struct WelcomeStep {
    // A method was chosen; the connection check for it runs.
    struct Loading {
        SignInMethod method {SignInMethod::email};
        bool operator==(const Loading&) const = default;
    };
    // The sign-in provider did not answer; `checking` while a retry runs.
    struct Offline {
        bool checking {false};
        bool operator==(const Offline&) const = default;
    };
    struct SignedIn {
        std::optional<std::string> email {};
        bool operator==(const SignedIn&) const = default;
    };
    // The choice of sign-in method.
    struct Welcome {
        bool operator==(const Welcome&) const = default;
    };
    // The provider's page is open in the browser.
    struct Waiting {
        bool operator==(const Waiting&) const = default;
    };

    std::variant<Loading, Offline, SignedIn, Welcome, Waiting> value {Welcome {}};

    static WelcomeStep loading(SignInMethod method) { return {Loading {method}}; }
    static WelcomeStep offline(bool checking) { return {Offline {checking}}; }
    static WelcomeStep signedIn(std::optional<std::string> email) { return {SignedIn {std::move(email)}}; }
    static WelcomeStep welcome() { return {Welcome {}}; }
    static WelcomeStep waiting() { return {Waiting {}}; }

    template <typename Case> bool is() const { return std::holds_alternative<Case>(value); }

    bool operator==(const WelcomeStep&) const = default;
};

} // namespace zorvi
