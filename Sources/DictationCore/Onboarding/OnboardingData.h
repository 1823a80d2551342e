#pragma once

#include "Onboarding/OnboardingDataRow.h"
#include "Profile/AccountFeatures.h"

#include <optional>
#include <vector>

namespace zorvi::OnboardingData {

// The rows the data step shows: only the switches the account is offered,
// none while the account's features are unknown.
std::vector<OnboardingDataRow> rows(const std::optional<AccountFeatures>& features);

} // namespace zorvi::OnboardingData
