#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// A transcript as the clipboard carries it: the plain text as it was, and rich
// forms in which each line keeps the direction it reads in, so that an Arabic
// line pastes right-aligned and right to left and an English line does not.
struct TranscriptForms {
    std::string plain {};
    // None when the text could not be converted (it is not valid UTF-8).
    std::optional<std::string> rtf {};
    std::string html {};

    // CR LF pairs become line feeds, the text is cut into lines at line feeds,
    // and each line gets its own paragraph.
    static TranscriptForms of(std::string_view text);

    bool operator==(const TranscriptForms&) const = default;
};

} // namespace zorvi
