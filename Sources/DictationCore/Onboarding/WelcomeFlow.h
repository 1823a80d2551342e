#pragma once

#include "Onboarding/WelcomeEffect.h"
#include "Onboarding/WelcomeEvent.h"
#include "Onboarding/WelcomeStep.h"

#include <utility>
#include <vector>

namespace zorvi {

// The sign-in window's state machine. It performs nothing itself: each event
// changes the step and returns the effects the window must carry out. Each
// connection check carries an id; only the answer to the latest one counts.
struct WelcomeFlow {
    WelcomeStep step {WelcomeStep::welcome()};
    // The id of the latest connection check; it only grows.
    int checkId {0};

    WelcomeFlow() = default;
    explicit WelcomeFlow(WelcomeStep start)
        : step(std::move(start))
    { }

    std::vector<WelcomeEffect> handle(const WelcomeEvent& event);
    // Back to the choice of method, as when the window closes. A running
    // connection check is stopped, but a browser sign-in is left pending: the
    // user may still finish it in the browser after closing the window, and
    // is then signed in. `checkId` is kept, so answers to earlier checks stay
    // stale.
    std::vector<WelcomeEffect> reset();

    bool operator==(const WelcomeFlow&) const = default;

private:
    WelcomeEffect newCheck();
    // The check whose answer the current step waits for, if any.
    std::vector<WelcomeEffect> stopRunningCheck() const;
};

} // namespace zorvi
