#pragma once

#include "Service/ApiEnvironment.h"

#include <string>

namespace zorvi {

// An accepted sign-in redirect: what the code exchange needs.
struct OAuthGrant {
    std::string code;
    std::string verifier;
    // The environment the sign-in was begun for.
    ApiEnvironment env {ApiEnvironment::production};

    bool operator==(const OAuthGrant&) const = default;
};

} // namespace zorvi
