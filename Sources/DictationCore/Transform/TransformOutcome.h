#pragma once

#include "Notices/Notice.h"

#include <optional>
#include <string>
#include <variant>

namespace zorvi {

struct Transformed {
    std::string text {};
    bool operator==(const Transformed&) const = default;
};

// The service refused the text as too long.
struct TransformTooLong {
    bool operator==(const TransformTooLong&) const = default;
};

// The service requires a newer application.
struct TransformUpdateRequired {
    bool operator==(const TransformUpdateRequired&) const = default;
};

// Network, server or an answer that cannot be read.
struct TransformFailed {
    bool operator==(const TransformFailed&) const = default;
};

// No answer in time; decided by the caller's clock, never by the port.
struct TransformTimedOut {
    bool operator==(const TransformTimedOut&) const = default;
};

using TransformOutcome
    = std::variant<Transformed, TransformTooLong, TransformUpdateRequired, TransformFailed, TransformTimedOut>;

// The notice a failed transform shows; nothing for a transformed text.
std::optional<Notice> failureNotice(const TransformOutcome& outcome);

} // namespace zorvi
