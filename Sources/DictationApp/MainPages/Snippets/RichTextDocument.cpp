/*
 * Converts between a Qt text document and the core's styled text. Reading walks blocks and their
 * fragments, taking bold and italic either from the editor's own marks or, for foreign text, from
 * the fonts. Writing clears the document and then goes through the same insertion that a paste
 * uses. The RichDoc functions are thin steps on top, with styled text as the form in between.
 */
#include "MainPages/Snippets/RichTextDocument.h"

#include "Styles/RichAttributed.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace zorvi::app {

namespace {

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Where bold and italic are read from: the custom properties of the editor's document, or the
// fonts of a foreign one.
enum class Marks { own, fonts };

AttributedString::Attributes attributesOf(const QTextCharFormat& format, Marks marks)
{
    AttributedString::Attributes attributes;
    // With fonts, a weight from DemiBold upwards counts as bold, so Medium does not.
    const bool bold = marks == Marks::own ? format.property(RichTextDocument::boldMark).toBool()
                                          : format.fontWeight() >= QFont::DemiBold;
    const bool italic
        = marks == Marks::own ? format.property(RichTextDocument::italicMark).toBool() : format.fontItalic();
    if (bold)
        attributes[std::string(RichAttributed::bold)] = true;
    if (italic)
        attributes[std::string(RichAttributed::italic)] = true;
    // An anchor without an address, such as a named target in a page, is not a link.
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        attributes[std::string(RichAttributed::link)] = utf8(format.anchorHref());
    return attributes;
}

AttributedString readWith(const QTextDocument& document, Marks marks)
{
    AttributedString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The line feed goes before each block but the first, so blocks "a" and "b" read as "a\nb"
        // with none at the end.
        if (block != document.begin())
            text.append("\n");
        // Another application's list items come as items of a Qt list: their marks become text.
        if (const QTextList* list = marks == Marks::fonts ? block.textList() : nullptr) {
            const bool numbered = list->format().style() == QTextListFormat::ListDecimal;
            // itemNumber counts from 0, so the first item of a decimal list reads "1. ". Lists of
            // other styles, lettered ones included, get the bullet mark.
            text.append(numbered ? std::to_string(list->itemNumber(block) + 1) + ". "
                                 : std::string(RichAttributed::bulletMark));
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (!piece.isValid())
                continue;
            QString shown = piece.text();
            // This comes before the UTF-8 conversion, while the separator is still a single QChar.
            shown.replace(QChar::LineSeparator, QLatin1Char('\n'));
            shown.remove(QChar::ObjectReplacementCharacter);
            text.append(utf8(shown), attributesOf(piece.charFormat(), marks));
        }
    }
    return text;
}

} // namespace

QTextCharFormat RichTextDocument::format(const AttributedString::Attributes& attributes)
{
    QTextCharFormat format;
    // True when the key is present, holds a bool and that bool is true. A value of another type
    // counts as off rather than throwing from std::get.
    auto flag = [&](std::string_view key) {
        const auto found = attributes.find(std::string(key));
        return found != attributes.end() && std::holds_alternative<bool>(found->second)
            && std::get<bool>(found->second);
    };
    if (flag(RichAttributed::bold))
        format.setProperty(RichTextDocument::boldMark, true);
    if (flag(RichAttributed::italic))
        format.setProperty(RichTextDocument::italicMark, true);
    // The link may be stored as a plain string, the way attributesOf writes it, or as a Url.
    // Another type or an empty address leaves the format without an anchor.
    if (const auto link = attributes.find(std::string(RichAttributed::link)); link != attributes.end()) {
        QString address;
        if (const auto* text = std::get_if<std::string>(&link->second))
            address = QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
        else if (const auto* url = std::get_if<AttributedString::Url>(&link->second))
            address = QString::fromUtf8(url->absolute.data(), static_cast<qsizetype>(url->absolute.size()));
        if (!address.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(address);
        }
    }
    return format;
}

AttributedString RichTextDocument::read(const QTextDocument& document)
{
    return readWith(document, Marks::own);
}

AttributedString RichTextDocument::readForeign(const QTextDocument& document)
{
    return readWith(document, Marks::fonts);
}

// The edit block joins the removal of the selection and the insertions into one undo step. The
// cursor ends up behind the inserted text.
void RichTextDocument::insert(const AttributedString& text, QTextCursor& cursor)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    for (const AttributedString::Span& span : text.spans) {
        const QTextCharFormat shape = format(span.attributes);
        const QString whole = QString::fromUtf8(span.text.data(), static_cast<qsizetype>(span.text.size()));
        // Each line feed becomes a new block: "a\n\nb" splits into three parts, which insert two
        // blocks, and the empty middle part adds no text.
        const QStringList lines = whole.split(QLatin1Char('\n'));
        for (qsizetype index = 0; index < lines.size(); ++index) {
            // A new line keeps the paragraph's look, never the marks of the text before it.
            if (index > 0)
                cursor.insertBlock(cursor.blockFormat(), QTextCharFormat());
            if (!lines[index].isEmpty())
                cursor.insertText(lines[index], shape);
        }
    }
    cursor.endEditBlock();
}

void RichTextDocument::write(const AttributedString& text, QTextDocument& document)
{
    // Read before clearing, which discards the formats. Set again on the first block, it passes to
    // the later ones, because insert() copies the cursor's block format.
    const QTextBlockFormat paragraph = document.begin().blockFormat();
    document.clear();
    QTextCursor cursor(&document);
    cursor.setBlockFormat(paragraph);
    // Resets the character format of the empty block so that text typed there starts without
    // marks.
    cursor.setBlockCharFormat(QTextCharFormat());
    insert(text, cursor);
}

RichDoc RichTextDocument::doc(const QTextDocument& document)
{
    return RichAttributed::doc(read(document));
}

void RichTextDocument::load(const RichDoc& doc, QTextDocument& document)
{
    write(RichAttributed::string(doc), document);
}

} // namespace zorvi::app
