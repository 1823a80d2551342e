#pragma once

#include "Service/ApiEnvironment.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvi {

// The exact forms of the sign-in provider's requests.
namespace OAuthRequests {

inline constexpr std::string_view redirectURI = "zorvi://auth/callback";
inline constexpr std::string_view scope = "openid email profile offline_access";

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Names and values percent-encoded (everything but letters, digits and
// "-._~"), joined with "&" in list order.
std::string query(const Pairs& pairs);

std::string authorizeURL(ApiEnvironment env, const std::string& challenge, const std::string& state);
std::string tokenURL(ApiEnvironment env);
// Form bodies for the token endpoint.
std::string codeExchangeForm(const std::string& code, const std::string& verifier, const std::string& clientId);
std::string refreshForm(const std::string& refreshToken, const std::string& clientId);

} // namespace OAuthRequests

} // namespace zorvi
