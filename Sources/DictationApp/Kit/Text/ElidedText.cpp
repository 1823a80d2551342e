/*
 * Measures first, so that a text that fits keeps its exact characters, and isolates only a
 * shortened one.
 */
#include "Kit/Text/ElidedText.h"

#include <QFontMetricsF>

namespace zorvi::app {

namespace {

constexpr QChar firstStrongIsolate {0x2068};
constexpr QChar popDirectionalIsolate {0x2069};

} // namespace

QString ElidedText::cut(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString elided = metrics.elidedText(text, Qt::ElideRight, width);
    // Nothing left after the cut stays empty, without marks.
    if (elided == text || elided.isEmpty())
        return elided;
    return firstStrongIsolate + elided + popDirectionalIsolate;
}

} // namespace zorvi::app
