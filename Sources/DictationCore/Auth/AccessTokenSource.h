#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zorvi {

// Where every network client asks for a valid access token. Implementations
// live on the main thread; `body` may run before the call returns or later.
class AccessTokenSource {
public:
    using TokenBody = std::function<void(std::optional<std::string>)>;

    virtual ~AccessTokenSource() = default;

    // Calls `body` with a valid access token, or with nothing when none can be had.
    virtual void withAccessToken(TokenBody body) = 0;
    // The service refused the last token: drop it and answer with a renewed one.
    virtual void handleUnauthorized(TokenBody body) = 0;
    virtual bool isSignedOut() const = 0;
    // Grows with every sign-in and sign-out, so callers can drop answers that
    // belong to an earlier sign-in.
    virtual int sessionEpoch() const = 0;
    // The service reported that the account no longer exists; `epoch` is the
    // epoch under which the failing request was sent.
    virtual void accountDeleted(bool confirmed, int epoch) = 0;
};

} // namespace zorvi
