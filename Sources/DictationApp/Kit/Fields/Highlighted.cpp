/*
 * Finds the first match with a search that works on UTF-8 bytes, then expresses it as a format
 * range in the UTF-16 positions that QTextLayout counts in.
 */
#include "Kit/Fields/Highlighted.h"

#include "Text/FoldedSearch.h"

namespace zorvi::app {

HighlightedText highlighted(const QString& text, const QString& query, const QColor& colour)
{
    HighlightedText result {.text = text, .formats = {}};
    if (query.isEmpty())
        return result;
    const QByteArray utf8 = text.toUtf8();
    const QByteArray needle = query.toUtf8();
    const auto match
        = FoldedSearch::firstMatch(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
            std::string_view(needle.constData(), static_cast<std::size_t>(needle.size())));
    if (!match)
        return result;
    // Byte offsets into UTF-16 positions of the same text.
    const qsizetype start = QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(match->begin)).size();
    // Decoding the bytes before the match and those inside it gives both numbers. For "test" in "é
    // test" the match begins at byte 3, but at position 2, because "é" takes two bytes.
    const qsizetype length
        = QString::fromUtf8(utf8.constData() + match->begin, static_cast<qsizetype>(match->end - match->begin)).size();
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(start);
    range.length = static_cast<int>(length);
    range.format.setBackground(colour);
    result.formats.append(range);
    return result;
}

} // namespace zorvi::app
