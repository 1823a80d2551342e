#pragma once

#include "Support/Bytes.h"

#include <string>

namespace zorvi {

// Proof key for the authorisation-code exchange, method "S256".
namespace PKCE {

// The URL-safe Base64 text of the random bytes.
std::string verifier(const Bytes& from);
// The URL-safe Base64 text of the SHA-256 digest of the verifier.
std::string challenge(const std::string& verifier);

} // namespace PKCE

} // namespace zorvi
