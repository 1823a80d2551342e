#pragma once

#include "Service/ApiEnvironment.h"

#include <optional>
#include <string>
#include <variant>

namespace zorvi {

// A readable, non-empty refresh token and the provider host stored with it.
struct StoredToken {
    std::optional<std::string> signInHost;
    bool operator==(const StoredToken&) const = default;
};

struct NoStoredToken {
    bool operator==(const NoStoredToken&) const = default;
};

// The keychain refused the read, or the item holds no usable token.
struct UnreadableStoredToken {
    bool operator==(const UnreadableStoredToken&) const = default;
};

using StoredTokenRead = std::variant<StoredToken, NoStoredToken, UnreadableStoredToken>;

// Whether a stored refresh token may be used for an environment: a token is
// never offered to another provider instance than the one that issued it.
namespace StoredSignIn {

enum class Decision { keep, clear };

// The host of the environment's sign-in provider.
std::string signInHost(ApiEnvironment env);
// One item for the production provider and one per other provider instance.
std::string keychainAccount(ApiEnvironment env);
Decision decide(const StoredTokenRead& stored, ApiEnvironment env);

} // namespace StoredSignIn

// Which refresh-token store the application uses.
enum class TokenStoreChoice { keychain, memory };

// The built-in local server keeps its sign-in in memory only.
TokenStoreChoice chooseTokenStore(ApiEnvironment env, bool hasBundledServer);

} // namespace zorvi
