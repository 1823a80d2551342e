#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The steps of the first-run wizard, in the one order every rule walks. The
// raw value is what the preferences keep to resume after a restart.
enum class OnboardingStep {
    welcome,
    signIn,
    permissions,
    micTest,
    keys,
    practicePersonal,
    practiceEmail,
    data,
    meetIcon,
    done,
};

template <>
inline constexpr auto rawTable<OnboardingStep> = std::to_array<RawPair<OnboardingStep>>({
    {OnboardingStep::welcome, "welcome"},
    {OnboardingStep::signIn, "signIn"},
    {OnboardingStep::permissions, "permissions"},
    {OnboardingStep::micTest, "micTest"},
    {OnboardingStep::keys, "keys"},
    {OnboardingStep::practicePersonal, "practicePersonal"},
    {OnboardingStep::practiceEmail, "practiceEmail"},
    {OnboardingStep::data, "data"},
    {OnboardingStep::meetIcon, "meetIcon"},
    {OnboardingStep::done, "done"},
});

inline constexpr auto allOnboardingSteps = rawCases<OnboardingStep>();

} // namespace zorvi
