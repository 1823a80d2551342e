#pragma once

#include "Interface/Lang.h"
#include "Onboarding/OnboardingDataRow.h"
#include "Profile/AccountFeatures.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvi::PrivacyNotice {

// Closed like a banner, once per account: "home.privacyUpdate." + the user id.
std::string key(const std::string& userId);
// For an account with cloud storage on, until that account closed it.
bool shouldShow(const std::optional<AccountFeatures>& features, const std::optional<std::string>& userId,
    const std::set<std::string>& closed);
// The key the onboarding data step closes when it explains the same switches,
// so that the home page does not repeat it; none when it showed no rows.
std::optional<std::string> keyShownByOnboarding(
    const std::vector<OnboardingDataRow>& rows, const std::optional<std::string>& userId);

std::string title(Lang lang);
std::string message(Lang lang);
std::string action(Lang lang);

} // namespace zorvi::PrivacyNotice
