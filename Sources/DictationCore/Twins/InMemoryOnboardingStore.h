#pragma once

#include "Onboarding/OnboardingStore.h"

namespace zorvi {

// The wizard's place kept in memory: for the snapshot renderer and the tests.
class InMemoryOnboardingStore final : public OnboardingStore {
public:
    std::optional<std::string> savedStep() const override { return m_step; }
    void setSavedStep(const std::optional<std::string>& step) override
    {
        m_step = step;
        ++m_stepWrites;
    }
    bool loginTurnedOn() const override { return m_loginTurnedOn; }
    void setLoginTurnedOn(bool on) override { m_loginTurnedOn = on; }

    int stepWrites() const { return m_stepWrites; }

private:
    std::optional<std::string> m_step {};
    bool m_loginTurnedOn {false};
    int m_stepWrites {0};
};

} // namespace zorvi
