#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <string_view>

class QPainter;

namespace zorvi::app {

// The small symbols the design names ("checkmark", "arrow.right",
// "exclamationmark.triangle", …), drawn from the installed Adwaita icon
// theme, except a few that Adwaita lacks and the kit draws. Adwaita's symbolic icons are dark grey: they are tinted
// with the colour the view asks for.
namespace SystemSymbol {

// Whether the symbol can be drawn (from the theme or by the kit itself).
bool isKnown(std::string_view symbol);
// The Adwaita icon name for a symbol name; empty for a symbol the kit draws
// itself (the straight arrows, the bars, the sliders, the bolt) or an unknown one.
std::string_view themeName(std::string_view symbol);
// The icon of a symbol (null when it is unknown or the theme lacks it).
QIcon icon(std::string_view symbol);
// Paints the symbol in `colour`, centred and fitted into `box`. An unknown
// symbol paints nothing.
void paint(QPainter& painter, const QRectF& box, std::string_view symbol, const QColor& colour);

// Points Qt at the Adwaita theme (offscreen and under X11 alike); called on first use.
void useAdwaitaTheme();

} // namespace SystemSymbol

} // namespace zorvi::app
