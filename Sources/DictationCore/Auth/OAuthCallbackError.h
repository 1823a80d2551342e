#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace zorvi {

// The provider reported an error instead of a code.
struct OAuthDenied {
    std::string error;
    bool operator==(const OAuthDenied&) const = default;
};

// The address is not the sign-in redirect.
struct OAuthNotACallback {
    bool operator==(const OAuthNotACallback&) const = default;
};

struct OAuthNoPendingSignIn {
    bool operator==(const OAuthNoPendingSignIn&) const = default;
};

// The pending sign-in is older than its lifetime.
struct OAuthExpired {
    bool operator==(const OAuthExpired&) const = default;
};

// The state parameter is missing or differs.
struct OAuthStateMismatch {
    bool operator==(const OAuthStateMismatch&) const = default;
};

// No non-empty code parameter.
struct OAuthMissingCode {
    bool operator==(const OAuthMissingCode&) const = default;
};

// Why a sign-in redirect was refused.
using OAuthCallbackError = std::variant<OAuthDenied, OAuthNotACallback, OAuthNoPendingSignIn, OAuthExpired,
    OAuthStateMismatch, OAuthMissingCode>;

// The reason as the diagnostics log writes it; never the provider's error text.
std::string_view reasonWord(const OAuthCallbackError& error);

// A redirect that does not belong to the sign-in in progress (not the
// callback, none pending, another state) is ignored without a word: anyone
// can open a `zorvi:` address, and the genuine answer may still come.
bool isForeignCallback(const OAuthCallbackError& error);

} // namespace zorvi
