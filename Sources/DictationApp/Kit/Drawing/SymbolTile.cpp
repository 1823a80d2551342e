/*
 * Centres one symbol on a fixed square box: the inherited box is set up with the fill and corners,
 * and a child view draws the symbol.
 */
#include "Kit/Drawing/SymbolTile.h"

#include "Kit/Drawing/SymbolView.h"

#include <QHBoxLayout>

namespace zorvi::app {

SymbolTile::SymbolTile(const std::string& symbol, double symbolSize, ColourRole fill, ColourRole ink, QWidget* parent)
    : RoundedBox(fill, 10, parent)
{
    setFixedSize(40, 40);
    auto* centre = new QHBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(new SymbolView(symbol, symbolSize, ink), 0, Qt::AlignCenter);
}

} // namespace zorvi::app
