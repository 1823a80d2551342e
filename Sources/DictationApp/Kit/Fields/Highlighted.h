#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>

namespace zorvi::app {

// A text with its first match of a search marked by a background colour.
struct HighlightedText {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

// Marks the first place where `query` occurs in `text`, ignoring letter case
// and diacritics (and nothing else); an empty query or no match gives the
// plain text.
HighlightedText highlighted(const QString& text, const QString& query, const QColor& colour);

} // namespace zorvi::app
