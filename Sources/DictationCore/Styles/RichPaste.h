#pragma once

#include "Styles/RichDoc.h"
#include "Styles/RichSnippetSource.h"

#include <optional>
#include <string_view>
#include <vector>

namespace zorvi {

// The formatted form of a dictation about to be pasted: wherever the plain
// text of a formatted snippet occurs in it, that place takes the snippet's
// formatting; the rest stays plain.
namespace RichPaste {

// Nothing when no formatted snippet could be placed: the text then goes out
// plain. A snippet whose rich form does not read back to exactly its plain
// text is left plain.
std::optional<RichDoc> compose(std::string_view text, const std::vector<RichSnippetSource>& snippets);

} // namespace RichPaste

} // namespace zorvi
