#pragma once

#include "Onboarding/OnboardingStore.h"

#include <memory>
#include <string_view>

namespace zorvi {

class Defaults;

class UserDefaultsOnboardingStore final : public OnboardingStore {
public:
    static constexpr std::string_view stepKey {"onboarding.step"};
    static constexpr std::string_view loginKey {"onboarding.loginTurnedOn"};

    explicit UserDefaultsOnboardingStore(std::shared_ptr<Defaults> defaults);

    // A value that is not a string counts as nothing saved.
    std::optional<std::string> savedStep() const override;
    void setSavedStep(const std::optional<std::string>& step) override;
    // Absent, or not a Boolean, reads as false.
    bool loginTurnedOn() const override;
    void setLoginTurnedOn(bool on) override;

private:
    std::shared_ptr<Defaults> m_defaults;
};

} // namespace zorvi
