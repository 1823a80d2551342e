#pragma once

#include "Kit/Drawing/RoundedBox.h"
#include "Kit/PageKit/SheetOverlay.h"

namespace zorvi::app {

// The card of a sheet: the palette's surface with the sheet's corners, which
// the overlay holds in the middle of its window. Its content sits inside the
// padding it is given.
class SheetCard : public RoundedBox {
public:
    explicit SheetCard(QWidget* parent = nullptr)
        : RoundedBox(ColourRole::of(&Palette::surface), SheetOverlay::sheetCorner, parent)
    { }
};

} // namespace zorvi::app
