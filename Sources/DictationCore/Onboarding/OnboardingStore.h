#pragma once

#include <optional>
#include <string>

namespace zorvi {

// Where the wizard keeps its place across launches.
class OnboardingStore {
public:
    virtual ~OnboardingStore() = default;

    // The raw value of the saved step; nothing when none is stored.
    virtual std::optional<std::string> savedStep() const = 0;
    // Nothing removes the saved step.
    virtual void setSavedStep(const std::optional<std::string>& step) = 0;
    // Whether onboarding already turned launch at login on once.
    virtual bool loginTurnedOn() const = 0;
    virtual void setLoginTurnedOn(bool on) = 0;
};

} // namespace zorvi
