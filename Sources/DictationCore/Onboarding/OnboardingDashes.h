#pragma once

namespace zorvi {

// The progress dashes above each wizard step.
struct OnboardingDashes {
    int count {0};
    int filled {0};

    bool operator==(const OnboardingDashes&) const = default;
};

} // namespace zorvi
