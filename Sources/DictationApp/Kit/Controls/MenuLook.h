#pragma once

#include "Interface/Lang.h"
#include "Platform/Session/Appearance.h"

class QMenu;

namespace zorvi::app {

// The application's look for the menus it draws itself (the tray menu under
// X11, the main window's menus): the palette, Readex Pro, rounded rows, the
// accent under the pointer, and the language's direction, so that Arabic rows
// read from the right with their key names at the left.
namespace MenuLook {

void apply(QMenu& menu, Appearance appearance, Lang lang);

} // namespace MenuLook

} // namespace zorvi::app
