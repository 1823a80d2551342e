/*
 * Hashes an archive piece by piece with OpenSSL while counting its bytes, then compares both with
 * the expected values. A failure inside OpenSSL is remembered in `usable` and ends as a wrong
 * digest, never as a match.
 */
#include "Updates/ArchiveCheck.h"

#include <openssl/evp.h>

namespace zorvi {

struct ArchiveCheck::Hash {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context {EVP_MD_CTX_new(), &EVP_MD_CTX_free};
    bool usable {false};
};

ArchiveCheck::ArchiveCheck(std::int64_t expectedSize, Bytes expectedSha256)
    : m_expectedSize(expectedSize)
    , m_expectedSha256(std::move(expectedSha256))
    , m_hash(std::make_unique<Hash>())
{
    m_hash->usable = m_hash->context && EVP_DigestInit_ex(m_hash->context.get(), EVP_sha256(), nullptr) == 1;
}

// Defined here because destroying the `unique_ptr` needs the complete `Hash`, which the header
// only declares.
ArchiveCheck::~ArchiveCheck() = default;

bool ArchiveCheck::add(std::string_view bytes)
{
    // Counted before the check, so the excess stays recorded and `finish` answers `tooLong` even
    // if the caller ignores the false.
    m_received += static_cast<std::int64_t>(bytes.size());
    if (m_received > m_expectedSize)
        return false;
    if (m_hash->usable && !bytes.empty())
        m_hash->usable = EVP_DigestUpdate(m_hash->context.get(), bytes.data(), bytes.size()) == 1;
    return true;
}

ArchiveCheck::Verdict ArchiveCheck::finish()
{
    if (m_received < m_expectedSize)
        return Verdict::tooShort;
    if (m_received > m_expectedSize)
        return Verdict::tooLong;
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int length {0};
    if (!m_hash->usable || EVP_DigestFinal_ex(m_hash->context.get(), digest.data(), &length) != 1)
        return Verdict::wrongDigest;
    // A finalized context gives no second digest, so another call answers `wrongDigest`.
    m_hash->usable = false;
    // The buffer has room for OpenSSL's largest digest; cut to SHA-256's 32 bytes, it can equal
    // the expected one.
    digest.resize(length);
    return digest == m_expectedSha256 ? Verdict::matches : Verdict::wrongDigest;
}

std::string_view ArchiveCheck::describe(Verdict verdict)
{
    switch (verdict) {
    case Verdict::matches:
        return "matches";
    case Verdict::tooShort:
        return "shorter than the feed says";
    case Verdict::tooLong:
        return "longer than the feed says";
    case Verdict::wrongDigest:
        return "digest differs from the feed";
    }
    return "unknown";
}

} // namespace zorvi
