/*
 * Picks the onboarding step to write, leaving any stored text alone, even empty or unrecognised
 * text.
 */
#include "Launch/OnboardingSeed.h"

namespace zorvi::OnboardingSeed {

std::optional<std::string> stepToStore(const std::optional<DefaultsValue>& stored, bool hadPriorInstall)
{
    if (stored && stored->holds<std::string>())
        return std::nullopt;
    return std::string(hadPriorInstall ? doneStep : welcomeStep);
}

} // namespace zorvi::OnboardingSeed
