#pragma once

#include <optional>
#include <string>

namespace zorvi {

// The answer to one snippet add or edit.
struct SnippetWrite {
    bool ok {false};
    // The service's code for a refused write ("duplicate", "too_long", "invalid", "full").
    std::optional<std::string> invalidCode;
    // The snippet's id.
    std::optional<std::string> id;

    bool operator==(const SnippetWrite&) const = default;
};

} // namespace zorvi
