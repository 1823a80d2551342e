#pragma once

#include <string>
#include <variant>

namespace zorvi {

// How a profile write ended, as the pages see it.
struct WriteInvalid {
    // The service's validation code ("duplicate", "too_long", …), not a display text.
    std::string code;
    bool operator==(const WriteInvalid&) const = default;
};
struct WriteSaved {
    bool operator==(const WriteSaved&) const = default;
};
// No profile, a second conflict, the service unreachable, or another error.
struct WriteFailed {
    bool operator==(const WriteFailed&) const = default;
};
using WriteOutcome = std::variant<WriteInvalid, WriteSaved, WriteFailed>;

} // namespace zorvi
