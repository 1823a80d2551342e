#pragma once

#include "Profile/Snippet.h"

#include <optional>
#include <string>

namespace zorvi::test {

// A profile snippet with the fields the editors and lookups read.
inline Snippet makeSnippet(
    std::string id, std::string cue, std::string text, std::optional<std::string> rich = std::nullopt)
{
    Snippet snippet;
    snippet.id = std::move(id);
    snippet.cue = std::move(cue);
    snippet.text = std::move(text);
    snippet.rich = std::move(rich);
    return snippet;
}

} // namespace zorvi::test
