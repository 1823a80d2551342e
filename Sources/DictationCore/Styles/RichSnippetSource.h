#pragma once

#include <string>

namespace zorvi {

// One snippet as a rich paste needs it: its plain text and its rich form.
struct RichSnippetSource {
    std::string plain {};
    // The rich form in the snippets' markdown dialect.
    std::string rich {};

    bool operator==(const RichSnippetSource&) const = default;
};

} // namespace zorvi
