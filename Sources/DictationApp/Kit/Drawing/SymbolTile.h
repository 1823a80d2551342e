#pragma once

#include "Kit/Drawing/RoundedBox.h"

#include <string>

namespace zorvi::app {

// A symbol centred on a 40 square with corners of 10: the icon at the head
// of a sheet or a card.
class SymbolTile final : public RoundedBox {
    Q_OBJECT

public:
    SymbolTile(
        const std::string& symbol, double symbolSize, ColourRole fill, ColourRole ink, QWidget* parent = nullptr);
};

} // namespace zorvi::app
