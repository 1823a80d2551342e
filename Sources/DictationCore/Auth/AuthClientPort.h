#pragma once

#include "Auth/RefreshOutcome.h"

#include <functional>
#include <string>

namespace zorvi {

// The sign-in provider's token endpoint.
class AuthClientPort {
public:
    using Completion = std::function<void(RefreshOutcome)>;

    virtual ~AuthClientPort() = default;
    // Asks for new tokens; `completion` runs exactly once, on the main thread.
    virtual void refresh(const std::string& refreshToken, Completion completion) = 0;
};

} // namespace zorvi
