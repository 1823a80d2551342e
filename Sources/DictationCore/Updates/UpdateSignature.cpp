/*
 * Checks an Ed25519 signature through OpenSSL in one call over the whole message. Any failure on
 * the way, from a wrong length to a failed allocation, counts as not verified.
 */
#include "Updates/UpdateSignature.h"

#include <memory>
#include <openssl/evp.h>

namespace zorvi::UpdateSignature {

bool verify(const Bytes& publicKey, std::string_view message, const Bytes& signature)
{
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()), &EVP_PKEY_free);
    if (!key)
        return false;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest argument stays null because Ed25519 does its own hashing and OpenSSL rejects a
    // separate one.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(),
               reinterpret_cast<const unsigned char*>(message.data()), message.size())
        == 1;
}

} // namespace zorvi::UpdateSignature
