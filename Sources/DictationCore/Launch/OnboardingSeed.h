#pragma once

#include "Support/DefaultsValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The first onboarding step a start stores when the preferences name none:
// "done" after a prior install (the user set up an earlier build), else "welcome".
namespace OnboardingSeed {

inline constexpr std::string_view stepKey = "onboarding.step";
inline constexpr std::string_view welcomeStep = "welcome";
inline constexpr std::string_view doneStep = "done";

// The step to store, or none when the preferences already hold a text there;
// a value of another type counts as none.
std::optional<std::string> stepToStore(const std::optional<DefaultsValue>& stored, bool hadPriorInstall);

} // namespace OnboardingSeed

} // namespace zorvi
