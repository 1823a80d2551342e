#pragma once

#include "Auth/OAuthCallbackError.h"
#include "Auth/OAuthGrant.h"
#include "Service/ApiEnvironment.h"
#include "Support/Bytes.h"
#include "Support/Clock.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zorvi {

// Remembers the one browser sign-in in progress, builds its authorisation
// address and checks the redirect that comes back before handing out the
// authorisation code. Main thread only.
class OAuthFlow {
public:
    using TakeResult = std::variant<OAuthGrant, OAuthCallbackError>;

    static constexpr Seconds pendingLifetime {600};

    explicit OAuthFlow(Now now = systemNow());

    // A sign-in is pending and at most `pendingLifetime` old.
    bool isPending() const;
    std::optional<TimePoint> expiresAt() const;
    void cancel();

    // Replaces any earlier pending sign-in and answers the address to open.
    std::string begin(ApiEnvironment env, const Bytes& verifierBytes, const Bytes& stateBytes);
    // Checks the redirect; a wrong state keeps the sign-in pending so that the
    // genuine redirect can still arrive, any answer with the right state ends it.
    TakeResult take(std::string_view callback);

private:
    struct Pending {
        std::string verifier;
        std::string state;
        ApiEnvironment env;
        TimePoint began;
    };

    bool isCurrent(const Pending& pending, TimePoint now) const;

    std::optional<Pending> m_pending;
    Now m_now;
};

} // namespace zorvi
