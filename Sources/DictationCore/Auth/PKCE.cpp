/*
 * Makes the two PKCE values; the digest is taken over the verifier's encoded text, not the bytes
 * behind it.
 */
#include "Auth/PKCE.h"

#include "Auth/Base64URL.h"

#include <openssl/sha.h>

namespace zorvi::PKCE {

std::string verifier(const Bytes& from)
{
    return Base64URL::encode(from);
}

std::string challenge(const std::string& verifier)
{
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest.data());
    return Base64URL::encode(digest);
}

} // namespace zorvi::PKCE
