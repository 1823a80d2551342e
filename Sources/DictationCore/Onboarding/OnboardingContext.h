#pragma once

#include "Profile/AccountFeatures.h"

#include <optional>

namespace zorvi {

// What the wizard's optional steps depend on.
struct OnboardingContext {
    bool hasPermissionsStep {true};
    // Unknown until the account is fetched, and again after a sign-out.
    std::optional<AccountFeatures> features {};

    bool operator==(const OnboardingContext&) const = default;
};

} // namespace zorvi
