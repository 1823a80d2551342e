#pragma once

#include "Support/Bytes.h"
#include "Updates/AppVersion.h"
#include "Updates/UpdateFeed.h"

#include <string>
#include <string_view>
#include <variant>

namespace zorvi {

// What a fetched feed means for the running version. The feed must decode,
// carry a valid signature of the updater's key and name an archive address
// the updater may fetch; only then is its version compared.
namespace UpdateCheck {

// A signed feed of a newer version: download it.
struct Newer {
    UpdateFeed feed;
    bool operator==(const Newer&) const = default;
};
// A signed feed of this version or an older one.
struct NotNewer {
    std::string version;
    bool operator==(const NotNewer&) const = default;
};
// The feed cannot be trusted or used; `reason` is for the log.
struct Refused {
    std::string reason;
    bool operator==(const Refused&) const = default;
};

using Result = std::variant<Newer, NotNewer, Refused>;

Result evaluate(std::string_view feedText, const AppVersion& current, const Bytes& publicKey);

} // namespace UpdateCheck

} // namespace zorvi
