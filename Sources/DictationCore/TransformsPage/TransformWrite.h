#pragma once

#include <optional>
#include <string>

namespace zorvi {

// The answer to one write of the transforms page: a transform added, edited
// or deleted, or a settings patch.
struct TransformWrite {
    bool ok {false};
    // The service's validation code when it refused the write ("duplicate", "full", …).
    std::optional<std::string> invalidCode;
    // The id of a transform just added.
    std::optional<std::string> id;

    bool operator==(const TransformWrite&) const = default;
};

} // namespace zorvi
