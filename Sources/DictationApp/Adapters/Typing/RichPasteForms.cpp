/*
 * Composes the text and its snippets into one document and renders that as RTF and HTML, or gives
 * nothing without a document.
 */
#include "Adapters/Typing/RichPasteForms.h"

#include "Styles/RichPaste.h"

namespace zorvi {

std::optional<RichPasteForms> RichPasteForms::compose(
    const std::string& text, const std::vector<RichSnippetSource>& sources)
{
    const auto doc = RichPaste::compose(text, sources);
    if (!doc)
        return std::nullopt;
    return RichPasteForms {doc->rtf(), doc->htmlDocument()};
}

} // namespace zorvi
