#pragma once

#include "Service/ApiEnvironment.h"

#include <array>
#include <vector>

namespace zorvi {

// The ways the sign-in window offers to sign in.
enum class SignInMethod { google, apple, email };

inline constexpr std::array allSignInMethods {SignInMethod::google, SignInMethod::apple, SignInMethod::email};

// The methods an environment's sign-in provider offers, in the order shown.
std::vector<SignInMethod> signInMethods(ApiEnvironment env);

} // namespace zorvi
