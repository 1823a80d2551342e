#pragma once

#include "Styles/RichSnippetSource.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// The formatted forms of a text that a rich paste offers beside the plain one.
struct RichPasteForms {
    std::string rtf {};
    // A whole HTML document.
    std::string htmlDocument {};

    // The forms of a text in which the dictation's formatted snippets keep
    // their formatting; none when no snippet could be placed, and the text
    // then goes out plain. The text inserter's way of composing rich pastes.
    static std::optional<RichPasteForms> compose(
        const std::string& text, const std::vector<RichSnippetSource>& sources);

    bool operator==(const RichPasteForms&) const = default;
};

} // namespace zorvi
