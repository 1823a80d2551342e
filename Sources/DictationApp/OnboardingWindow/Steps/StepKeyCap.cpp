/*
 * Paints a key cap from two rounded rectangles, the rear one shifted down so that a rim shows
 * below the face, and sets the two legends over them. Both strings are fixed at construction,
 * while the symbol's font size is worked out again on every paint. The fit is measured with the
 * same font helper that the painting uses, so the size found holds for what is drawn.
 */
#include "OnboardingWindow/Steps/StepKeyCap.h"

#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zorvi::app {

namespace {

constexpr QSizeF faceSize {86, 64};
constexpr double edge = 3;
constexpr double sidePadding = 10;
constexpr double verticalPadding = 8;
constexpr double fullSymbol = 20;

QFont systemFont(double size)
{
    QFont font;
    font.setPixelSize(std::max(1, qRound(size)));
    return font;
}

} // namespace

StepKeyCap::StepKeyCap(QString symbol, QString name, QWidget* parent)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_name(std::move(name))
{
    // The height is 64 + 3 = 67: the shifted lower edge needs its own room, or the widget would
    // clip it.
    setFixedSize(static_cast<int>(faceSize.width()), static_cast<int>(faceSize.height() + edge));
    // The legends sit at the right of the cap in every language.
    setLayoutDirection(Qt::LeftToRight);
}

double StepKeyCap::symbolSize() const
{
    // Whole pixel sizes, from the full size down to 60 % of it; below that the legend is cut.
    const double room = faceSize.width() - 2 * sidePadding;
    // The room is 86 - 2 * 10 = 66. The loop tries 20 down to 13 and takes the first size whose
    // advance fits; if even 13 is too wide, the result is 12, where the text may still not fit and
    // paintEvent elides it.
    for (int size = static_cast<int>(fullSymbol); size > static_cast<int>(fullSymbol * 0.6); --size) {
        if (QFontMetricsF(systemFont(size)).horizontalAdvance(m_symbol) <= room)
            return size;
    }
    return fullSymbol * 0.6;
}

void StepKeyCap::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(QPointF(0, 0), faceSize);
    QPainterPath lower;
    lower.addRoundedRect(face.translated(0, edge), 10, 10);
    painter.fillPath(lower, palette.control);
    QPainterPath shape;
    shape.addRoundedRect(face, 10, 10);
    painter.fillPath(shape, palette.window);
    // The border lies inside the face's edge.
    QPainterPath inner;
    // Half a unit of inset keeps the 1-wide pen within the face, and the radius shrinks by the
    // same half to stay concentric.
    inner.addRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
    painter.setPen(QPen(palette.control, 1));
    painter.drawPath(inner);

    const QRectF content = face.adjusted(sidePadding, verticalPadding, -sidePadding, -verticalPadding);
    painter.setPen(palette.text);
    painter.setFont(systemFont(symbolSize()));
    const QString shown = QFontMetricsF(painter.font()).elidedText(m_symbol, Qt::ElideRight, content.width());
    painter.drawText(content, Qt::AlignRight | Qt::AlignTop | Qt::AlignAbsolute, shown);
    if (!m_name.isEmpty()) {
        painter.setPen(palette.textMuted);
        painter.setFont(systemFont(11));
        painter.drawText(content, Qt::AlignRight | Qt::AlignBottom | Qt::AlignAbsolute, m_name);
    }
}

} // namespace zorvi::app
