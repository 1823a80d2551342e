/*
 * Carries one browser sign-in from the address that starts it to the redirect that ends it. begin
 * stores the verifier, state, environment and start time, and sends out only the challenge and the
 * state; take compares the redirect with that record and moves the verifier and environment into
 * the grant. The checks run in order: address, pending record, age, state, then error and code. A
 * foreign address or a wrong state leaves the record alone.
 */
#include "Auth/OAuthFlow.h"

#include "Auth/Base64URL.h"
#include "Auth/OAuthRequests.h"
#include "Auth/PKCE.h"
#include "Support/Url.h"

#include <algorithm>
#include <cctype>
#include <openssl/crypto.h>

namespace zorvi {

namespace {

std::string lowercased(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative char
    // values.
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Compares in time that does not depend on where the first difference lies.
bool constantTimeEqual(const std::string& a, const std::string& b)
{
    // The size test must come first: CRYPTO_memcmp reads a.size() bytes from both strings.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The value of the first item named exactly `name`; an item without a value counts as absent.
std::optional<std::string> firstValue(const std::vector<Url::QueryItem>& items, std::string_view name)
{
    for (const auto& item : items) {
        // The first match decides even when it has no value, so a later duplicate is not looked
        // at.
        if (item.name == name)
            return item.value;
    }
    return std::nullopt;
}

} // namespace

OAuthFlow::OAuthFlow(Now now)
    : m_now(std::move(now))
{ }

bool OAuthFlow::isCurrent(const Pending& pending, TimePoint now) const
{
    // The limit is inclusive: a sign-in is still current at exactly 600 seconds.
    return now - pending.began <= pendingLifetime;
}

bool OAuthFlow::isPending() const
{
    return m_pending && isCurrent(*m_pending, m_now());
}

std::optional<TimePoint> OAuthFlow::expiresAt() const
{
    if (!isPending())
        return std::nullopt;
    return m_pending->began + std::chrono::duration_cast<TimePoint::duration>(pendingLifetime);
}

void OAuthFlow::cancel()
{
    m_pending.reset();
}

std::string OAuthFlow::begin(ApiEnvironment env, const Bytes& verifierBytes, const Bytes& stateBytes)
{
    std::string verifier = PKCE::verifier(verifierBytes);
    std::string state = Base64URL::encode(stateBytes);
    const std::string challenge = PKCE::challenge(verifier);
    // The state is copied, not moved, because the address below still needs it.
    m_pending = Pending {std::move(verifier), state, env, m_now()};
    return OAuthRequests::authorizeURL(env, challenge, state);
}

OAuthFlow::TakeResult OAuthFlow::take(std::string_view callback)
{
    const auto parts = Url::split(callback);
    // Scheme and host match in either case, the path only exactly: "/Callback" is refused.
    if (!parts || lowercased(parts->scheme) != "zorvi" || lowercased(parts->host) != "auth"
        || parts->path != "/callback")
        return OAuthNotACallback {};
    if (!m_pending)
        return OAuthNoPendingSignIn {};
    if (!isCurrent(*m_pending, m_now())) {
        m_pending.reset();
        return OAuthExpired {};
    }

    // An unreadable query counts as an empty one, so it ends as a state mismatch and the sign-in
    // stays pending.
    const auto items = Url::queryItems(parts->query.value_or("")).value_or(std::vector<Url::QueryItem> {});
    const auto state = firstValue(items, "state");
    if (!state || !constantTimeEqual(*state, m_pending->state))
        return OAuthStateMismatch {};

    // The right state ends the sign-in whatever follows: a redirect is used once.
    const Pending pending = std::move(*m_pending);
    // Moving the value out leaves the optional engaged; without this reset the redirect could be
    // taken again.
    m_pending.reset();
    if (auto error = firstValue(items, "error"))
        return OAuthDenied {std::move(*error)};
    auto code = firstValue(items, "code");
    if (!code || code->empty())
        return OAuthMissingCode {};
    return OAuthGrant {std::move(*code), pending.verifier, pending.env};
}

} // namespace zorvi
