#pragma once

#include <string>
#include <variant>
#include <vector>

namespace zorvi {

struct Rewritten {
    std::string text {};
    // The service's guard passed.
    bool guardOk {false};
    // Protected words that the rewrite lost.
    std::vector<std::string> missing {};

    bool operator==(const Rewritten&) const = default;
};

// The service could not rewrite.
struct RewriteFailed {
    bool operator==(const RewriteFailed&) const = default;
};

// The service refuses this client version.
struct RewriteUpdateRequired {
    bool operator==(const RewriteUpdateRequired&) const = default;
};

using RewriteOutcome = std::variant<Rewritten, RewriteFailed, RewriteUpdateRequired>;

} // namespace zorvi
