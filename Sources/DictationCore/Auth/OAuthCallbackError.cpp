/*
 * Sorts a refused sign-in redirect by the alternative its variant holds, giving either the word
 * for the log or the answer whether the redirect should be ignored as foreign.
 */
#include "Auth/OAuthCallbackError.h"

namespace zorvi {

std::string_view reasonWord(const OAuthCallbackError& error)
{
    // One overload per alternative and no catch-all, so an alternative added to the variant
    // without a word here fails to compile.
    struct Words {
        std::string_view operator()(const OAuthDenied&) const { return "denied"; }
        std::string_view operator()(const OAuthNotACallback&) const { return "not a callback"; }
        std::string_view operator()(const OAuthNoPendingSignIn&) const { return "no pending sign-in"; }
        std::string_view operator()(const OAuthExpired&) const { return "expired"; }
        std::string_view operator()(const OAuthStateMismatch&) const { return "state mismatch"; }
        std::string_view operator()(const OAuthMissingCode&) const { return "missing code"; }
    };
    return std::visit(Words {}, error);
}

bool isForeignCallback(const OAuthCallbackError& error)
{
    return std::holds_alternative<OAuthNotACallback>(error) || std::holds_alternative<OAuthNoPendingSignIn>(error)
        || std::holds_alternative<OAuthStateMismatch>(error);
}

} // namespace zorvi
