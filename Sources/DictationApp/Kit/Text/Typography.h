#pragma once

#include "Interface/Lang.h"
#include "Kit/Text/TextSpec.h"
#include "Kit/Text/TextStyle.h"

#include <QFont>

namespace zorvi::app {

// The text styles' sizes, weights and line heights, and the fonts drawn with
// them. Every Arabic size equals the English one or is up to 2 px larger.
namespace Typography {

TextSpec spec(TextStyle style, Lang lang);

// Readex Pro at the style's size and weight (Qt's fallback font where Readex
// Pro is missing or lacks a character).
QFont font(TextStyle style, Lang lang);
// Readex Pro at a fixed size, for texts that do not follow a text style.
QFont readexPro(double size, FontWeight weight);
QFont::Weight qtWeight(FontWeight weight);

} // namespace Typography

} // namespace zorvi::app
