#pragma once

#include "Support/Bytes.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace zorvi {

// Follows an archive as it downloads: counts its bytes against the size the
// signed feed gave and hashes them, so that an archive that is cut short,
// runs long or differs in any byte is refused before anything is unpacked.
class ArchiveCheck final {
public:
    enum class Verdict { matches, tooShort, tooLong, wrongDigest };

    ArchiveCheck(std::int64_t expectedSize, Bytes expectedSha256);
    ~ArchiveCheck();
    ArchiveCheck(const ArchiveCheck&) = delete;
    ArchiveCheck& operator=(const ArchiveCheck&) = delete;

    // False once more bytes arrived than expected: the download can stop.
    bool add(std::string_view bytes);
    std::int64_t received() const { return m_received; }
    std::int64_t expectedSize() const { return m_expectedSize; }
    // Once, after the last byte.
    Verdict finish();

    static std::string_view describe(Verdict verdict);

private:
    struct Hash;
    std::int64_t m_expectedSize;
    Bytes m_expectedSha256;
    std::int64_t m_received {0};
    std::unique_ptr<Hash> m_hash;
};

} // namespace zorvi
