#include "Onboarding/SignInMethod.h"

namespace zorvi {

std::vector<SignInMethod> signInMethods(ApiEnvironment env)
{
    if (env == ApiEnvironment::production)
        return {SignInMethod::email};
    return {allSignInMethods.begin(), allSignInMethods.end()};
}

} // namespace zorvi
