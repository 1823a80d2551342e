/*
 * Builds styled text span by span, merging neighbours with equal attributes, and flattens it back
 * to plain text.
 */
#include "Styles/AttributedString.h"

namespace zorvi {

void AttributedString::append(std::string text, Attributes attributes)
{
    if (text.empty())
        return;
    // Appending "a" and then "b" with equal attributes leaves one span, "ab".
    if (!spans.empty() && spans.back().attributes == attributes) {
        spans.back().text += text;
        return;
    }
    spans.push_back({std::move(text), std::move(attributes)});
}

std::string AttributedString::string() const
{
    std::string joined;
    for (const Span& span : spans)
        joined += span.text;
    return joined;
}

} // namespace zorvi
