#pragma once

#include "Styles/RichDoc.h"

#include <string>

namespace zorvi {

// What the snippet editor holds: the spoken cue and the formatted text.
struct SnippetDraft {
    std::string cue;
    RichDoc doc;

    bool operator==(const SnippetDraft&) const = default;
};

} // namespace zorvi
