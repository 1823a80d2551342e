#pragma once

#include "Auth/AuthState.h"

namespace zorvi::WelcomeWindowRule {

// The sign-in window opens at launch only for a signed-out user of the
// service: the built-in local server needs no sign-in, and a signed-in or
// refreshing session needs no window.
bool showsAtLaunch(bool usesBundledServer, const AuthState& auth);

} // namespace zorvi::WelcomeWindowRule
