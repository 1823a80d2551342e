#include "Onboarding/WelcomeFlow.h"

#include <utility>

namespace zorvi {

namespace {

template <typename Case> const Case* welcomeCase(const WelcomeStep& step)
{
    return std::get_if<Case>(&step.value);
}

} // namespace

WelcomeEffect WelcomeFlow::newCheck()
{
    ++checkId;
    return {WelcomeEffect::CheckConnection {checkId}};
}

std::vector<WelcomeEffect> WelcomeFlow::stopRunningCheck() const
{
    const auto* offline = welcomeCase<WelcomeStep::Offline>(step);
    if (step.is<WelcomeStep::Loading>() || (offline && offline->checking))
        return {{WelcomeEffect::StopConnectionCheck {checkId}}};
    return {};
}

std::vector<WelcomeEffect> WelcomeFlow::handle(const WelcomeEvent& event)
{
    const auto* offline = welcomeCase<WelcomeStep::Offline>(step);
    const bool waiting = step.is<WelcomeStep::Waiting>();

    if (const auto* choose = std::get_if<WelcomeEvent::Choose>(&event.value)) {
        if (!step.is<WelcomeStep::Welcome>() && !offline)
            return {};
        step = WelcomeStep::loading(choose->method);
        return {newCheck()};
    }

    if (const auto* answer = std::get_if<WelcomeEvent::ConnectionChecked>(&event.value)) {
        if (answer->id != checkId)
            return {};
        if (step.is<WelcomeStep::Loading>()) {
            if (!answer->reachable) {
                step = WelcomeStep::offline(false);
                return {};
            }
            step = WelcomeStep::waiting();
            return {{WelcomeEffect::OpenNewSignInPage {}}};
        }
        // A successful retry goes back to the choice rather than opening a page.
        if (offline && offline->checking)
            step = answer->reachable ? WelcomeStep::welcome() : WelcomeStep::offline(false);
        return {};
    }

    if (const auto* signedIn = std::get_if<WelcomeEvent::SignedIn>(&event.value)) {
        // Accepted in every step. A check still running is of no use any more.
        std::vector<WelcomeEffect> effects = stopRunningCheck();
        step = WelcomeStep::signedIn(signedIn->email);
        return effects;
    }

    if (std::holds_alternative<WelcomeEvent::Retry>(event.value)) {
        if (!offline || offline->checking)
            return {};
        step = WelcomeStep::offline(true);
        return {newCheck()};
    }

    if (std::holds_alternative<WelcomeEvent::Reopen>(event.value)) {
        if (!waiting)
            return {};
        return {{WelcomeEffect::ReopenSignInPage {}}};
    }

    if (std::holds_alternative<WelcomeEvent::Cancel>(event.value)) {
        if (!waiting)
            return {};
        step = WelcomeStep::welcome();
        return {{WelcomeEffect::CancelSignIn {}}};
    }

    if (std::holds_alternative<WelcomeEvent::SignInExpired>(event.value)) {
        if (waiting)
            step = WelcomeStep::welcome();
        return {};
    }

    if (std::holds_alternative<WelcomeEvent::SignInFailed>(event.value)) {
        if (waiting || step.is<WelcomeStep::Loading>())
            step = WelcomeStep::welcome();
        else if (offline && offline->checking)
            step = WelcomeStep::offline(false);
        return {};
    }

    if (std::holds_alternative<WelcomeEvent::Continue>(event.value)) {
        if (step.is<WelcomeStep::SignedIn>())
            return {{WelcomeEffect::Close {}}};
        return {};
    }
    return {};
}

std::vector<WelcomeEffect> WelcomeFlow::reset()
{
    std::vector<WelcomeEffect> effects = stopRunningCheck();
    step = WelcomeStep::welcome();
    return effects;
}

} // namespace zorvi
