#pragma once

#include "Support/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The update feed: one JSON object naming the newest release.
//
//   {"version": "1.5.0", "url": "https://…/zorvi-1.5.0.tar.gz", "size": 48213331,
//    "sha256": "<64 hex digits>", "signature": "<Base64 of 64 bytes>"}
//
// The Ed25519 signature covers `signedStatement()`: the version, the size and
// the digest of the archive, so a signed feed vouches for exactly one archive
// under exactly one version, wherever it is downloaded from.
struct UpdateFeed {
    // The display version, as `AppVersion` parses it.
    std::string version;
    std::string url;
    std::int64_t size {0};
    // The archive's SHA-256, 32 bytes.
    Bytes sha256;
    // 64 bytes.
    Bytes signature;

    // The largest feed document read, and the largest archive accepted.
    static constexpr std::size_t maxFeedBytes = 64 * 1024;
    static constexpr std::int64_t maxArchiveBytes = std::int64_t {1} << 30;

    // Nothing unless the text is a JSON object with all five keys of the
    // right types: a version `AppVersion` parses, a size from 1 to
    // `maxArchiveBytes`, 64 hex digits and a Base64 signature of 64 bytes.
    // Other keys are ignored.
    static std::optional<UpdateFeed> decode(std::string_view text);

    // "zorvi-update\n" version "\n" size "\n" lower-case hex digest "\n".
    static std::string statement(std::string_view version, std::int64_t size, const Bytes& sha256);
    std::string signedStatement() const { return statement(version, size, sha256); }

    bool operator==(const UpdateFeed&) const = default;
};

} // namespace zorvi
