/*
 * Draws a small square button around one symbol, with its colours looked up from the theme at each
 * paint. The constructor and setSymbol set the tooltip and accessible name together with the
 * symbol, so the spoken name stays in step with the picture.
 */
#include "MainPages/Home/RowIconButton.h"

#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

RowIconButton::RowIconButton(
    std::string symbol, const QString& label, std::optional<ColourRole> tint, bool filled, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(std::move(symbol))
    , m_tint(tint)
    , m_filled(filled)
{
    setFixedSize(side, side);
    setToolTip(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void RowIconButton::setSymbol(std::string symbol, const QString& label)
{
    m_symbol = std::move(symbol);
    setToolTip(label);
    setAccessibleName(label);
    update();
}

ColourRole RowIconButton::symbolColour() const
{
    return m_tint.value_or(ColourRole::of(&Palette::textSecondary));
}

void RowIconButton::setSymbolSize(double size)
{
    m_symbolSize = size;
    update();
}

void RowIconButton::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An unfilled button still gets the square while it is held down, as its press feedback.
    if (m_filled || isDown()) {
        QPainterPath square;
        square.addRoundedRect(QRectF(0, 0, side, side), 7, 7);
        painter.fillPath(square, palette.fieldQuiet);
    }
    // Equal margins centre the symbol: size 12 gives (28 - 12) / 2 = 8, and 13 gives 7.5.
    const double inset = (side - m_symbolSize) / 2;
    SystemSymbol::paint(
        painter, QRectF(inset, inset, m_symbolSize, m_symbolSize), m_symbol, symbolColour().resolve(palette));
}

} // namespace zorvi::app
