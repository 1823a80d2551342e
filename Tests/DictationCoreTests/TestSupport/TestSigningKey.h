#pragma once

#include "Support/Base64.h"
#include "Support/Bytes.h"
#include "Updates/UpdateFeed.h"

#include <memory>
#include <openssl/evp.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zorvi::fixtures {

// An Ed25519 key pair made for one test: signs update feeds the way a
// release is signed, and gives the public key as the bundle carries it.
class TestSigningKey {
public:
    TestSigningKey()
        : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free)
    {
        if (!m_key)
            throw std::runtime_error("cannot make an Ed25519 key");
    }

    Bytes publicKey() const
    {
        Bytes key(32);
        std::size_t length = key.size();
        EVP_PKEY_get_raw_public_key(m_key.get(), key.data(), &length);
        return key;
    }
    std::string publicKeyBase64() const { return Base64::encode(publicKey()); }

    Bytes sign(std::string_view message) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        Bytes signature(64);
        std::size_t length = signature.size();
        if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get()) != 1
            || EVP_DigestSign(context.get(), signature.data(), &length,
                   reinterpret_cast<const unsigned char*>(message.data()), message.size())
                != 1)
            throw std::runtime_error("cannot sign");
        return signature;
    }

    static Bytes sha256(std::string_view bytes)
    {
        Bytes digest(32);
        unsigned int length = 32;
        EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
        return digest;
    }

    static std::string hex(const Bytes& bytes)
    {
        static constexpr char digits[] = "0123456789abcdef";
        std::string text;
        for (const std::uint8_t byte : bytes) {
            text.push_back(digits[byte >> 4]);
            text.push_back(digits[byte & 0x0F]);
        }
        return text;
    }

    // The feed document of `archive` published as `version` at `url`, signed by this key.
    std::string feed(const std::string& version, const std::string& url, std::string_view archive) const
    {
        return feed(version, url, static_cast<std::int64_t>(archive.size()), sha256(archive));
    }

    // A feed that vouches for the given size and digest, whatever the archive holds.
    std::string feed(const std::string& version, const std::string& url, std::int64_t size, const Bytes& digest) const
    {
        const Bytes signature = sign(UpdateFeed::statement(version, size, digest));
        return R"({"version":")" + version + R"(","url":")" + url + R"(","size":)" + std::to_string(size)
            + R"(,"sha256":")" + hex(digest) + R"(","signature":")" + Base64::encode(signature) + R"("})";
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

} // namespace zorvi::fixtures
