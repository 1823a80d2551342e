#pragma once

#include <variant>

namespace zorvi {

// What the sign-in window must do after an event, in the order given.
struct WelcomeEffect {
    // Ask whether the sign-in provider answers, and report it with this id.
    struct CheckConnection {
        int id {0};
        bool operator==(const CheckConnection&) const = default;
    };
    // The check with this id is no longer wanted: abandon it; its answer, if
    // one still comes, changes nothing.
    struct StopConnectionCheck {
        int id {0};
        bool operator==(const StopConnectionCheck&) const = default;
    };
    // Start a new sign-in and open its page in the browser.
    struct OpenNewSignInPage {
        bool operator==(const OpenNewSignInPage&) const = default;
    };
    // Open the pending sign-in's page again.
    struct ReopenSignInPage {
        bool operator==(const ReopenSignInPage&) const = default;
    };
    // Abandon the pending sign-in, so that it can no longer complete.
    struct CancelSignIn {
        bool operator==(const CancelSignIn&) const = default;
    };
    struct Close {
        bool operator==(const Close&) const = default;
    };

    std::variant<CheckConnection, StopConnectionCheck, OpenNewSignInPage, ReopenSignInPage, CancelSignIn, Close> value;

    bool operator==(const WelcomeEffect&) const = default;
};

} // namespace zorvi
