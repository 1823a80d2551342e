#include "Onboarding/WelcomeWindowRule.h"

namespace zorvi::WelcomeWindowRule {

bool showsAtLaunch(bool usesBundledServer, const AuthState& auth)
{
    return !usesBundledServer && std::holds_alternative<AuthSignedOut>(auth);
}

} // namespace zorvi::WelcomeWindowRule
