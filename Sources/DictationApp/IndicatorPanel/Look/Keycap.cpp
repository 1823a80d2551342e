/*
 * Draws one key's label on a rounded cap that takes its width from the text and ignores the mouse.
 */
#include "IndicatorPanel/Look/Keycap.h"

#include "IndicatorPanel/Look/Ink.h"
#include "Kit/Drawing/Pill.h"
#include "Kit/Text/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace zorvi::app {

Keycap::Keycap(QString text, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
{
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Keycap::sizeHint() const
{
    // The width follows the label, measured in the same font that paintEvent() uses, with 14 added
    // for the sides: a label 20.3 wide gives 21 + 14 = 35. Changing the font in one place only
    // would misfit the cap.
    const QFontMetricsF metrics(Typography::readexPro(13, FontWeight::semibold));
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text))) + 14, 24};
}

void Keycap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink::white(0.12));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
    painter.fillRect(QRectF(3, height() - 1, width() - 6, 1), Ink::white(0.08));
    painter.setFont(Typography::readexPro(13, FontWeight::semibold));
    painter.setPen(Pill::text());
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace zorvi::app
