/*
 * Shows one symbol as a widget that holds only names, a size and a colour role. Setters store a
 * value and ask for a repaint; each paint resolves the colour and the language form anew, so a
 * context change needs only an update.
 */
#include "Kit/Drawing/SymbolView.h"

#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace zorvi::app {

SymbolView::SymbolView(std::string symbol, double size, ColourRole colour, QWidget* parent)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_size(size)
    , m_colour(colour)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setSymbol(std::string symbol)
{
    m_symbol = std::move(symbol);
    update();
}

void SymbolView::setArabicSymbol(std::string symbol)
{
    m_arabicSymbol = std::move(symbol);
    update();
}

void SymbolView::setColour(ColourRole colour)
{
    m_colour = colour;
    update();
}

const std::string& SymbolView::shownSymbol() const
{
    // Without an Arabic form, the plain symbol serves in Arabic too.
    if (!m_arabicSymbol.empty() && ThemeContext::of(this).lang == Lang::ar)
        return m_arabicSymbol;
    return m_symbol;
}

QSize SymbolView::sizeHint() const
{
    // Rounds up so that a fractional size is not cut: 15.5 gives 16.
    const int side = static_cast<int>(std::ceil(m_size));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SystemSymbol::paint(painter, QRectF(rect()), shownSymbol(), m_colour.resolve(ThemeContext::of(this).palette()));
}

void SymbolView::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
