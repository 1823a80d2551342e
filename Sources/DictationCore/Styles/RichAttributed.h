#pragma once

#include "Styles/AttributedString.h"
#include "Styles/RichDoc.h"

#include <string_view>

namespace zorvi {

// The snippet editor's text: a document shown as styled text and read back
// after every edit. Bold and italic are attributes of their own; a link is
// the address under the editor's anchor attribute; list marks are ordinary
// visible characters at the start of a line, typed or put there by the list tool.
namespace RichAttributed {

inline constexpr std::string_view bold = "zorvi.rich.bold";
inline constexpr std::string_view italic = "zorvi.rich.italic";
// The editor's standard link attribute (a rich-text anchor's address).
inline constexpr std::string_view link = "anchorHref";
// "• ": the visible mark of a bulleted line.
inline constexpr std::string_view bulletMark = "\u2022 ";

AttributedString string(const RichDoc& doc);
// Every line is a paragraph: one that begins with "• ", or with one to nine
// digits, a full stop and a space, is a list item whatever put the mark there.
RichDoc doc(const AttributedString& text);

} // namespace RichAttributed

} // namespace zorvi
