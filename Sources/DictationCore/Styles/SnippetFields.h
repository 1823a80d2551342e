#pragma once

#include <optional>
#include <string>

namespace zorvi {

// What one snippet save sends.
struct SnippetFields {
    // Trimmed.
    std::string cue;
    // The plain form.
    std::string text;
    // The markdown form, when there is formatting.
    std::optional<std::string> rich;
    // The stored snippet has a markdown form that must go (sent as "rich": null).
    bool clearRich {false};

    bool operator==(const SnippetFields&) const = default;
};

} // namespace zorvi
