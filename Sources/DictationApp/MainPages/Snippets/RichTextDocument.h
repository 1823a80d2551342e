#pragma once

#include "Styles/AttributedString.h"
#include "Styles/RichDoc.h"

#include <QTextFormat>

class QTextCursor;

class QTextDocument;

namespace zorvi::app {

// The snippet editor's Qt document as the core's styled text, and back. A
// block is a line; bold and italic are marks of their own on the characters
// (the fonts only show them); a link is the anchor's address. Nothing else
// of the document is read: its fonts, colours and paragraph styles are the
// editor's presentation.
namespace RichTextDocument {

// The character-format properties that carry the marks.
inline constexpr int boldMark = QTextFormat::UserProperty + 1;
inline constexpr int italicMark = QTextFormat::UserProperty + 2;

// The document's blocks joined by line feeds (a line separator typed within a
// block counts as one too), each run with its marks and link; embedded
// objects are left out.
AttributedString read(const QTextDocument& document);
// Replaces the document's text by the styled text, each span with its marks
// and link and nothing else.
void write(const AttributedString& text, QTextDocument& document);

// Formatted text from elsewhere (a paste, a drop): a bold or italic font
// becomes the mark, a link stays a link, and everything else is dropped.
AttributedString readForeign(const QTextDocument& document);
// Puts the styled text in at the cursor, in place of its selection.
void insert(const AttributedString& text, QTextCursor& cursor);
// The character format of a span: its marks and link alone.
QTextCharFormat format(const AttributedString::Attributes& attributes);

RichDoc doc(const QTextDocument& document);
void load(const RichDoc& doc, QTextDocument& document);

} // namespace RichTextDocument

} // namespace zorvi::app
