#include "MainPages/Snippets/RichFonts.h"

#include "Kit/Text/Typography.h"

namespace zorvi::app {

QFont RichFonts::font(double size, bool bold, bool italic)
{
    QFont font = Typography::readexPro(size, bold ? FontWeight::semibold : FontWeight::regular);
    // Without an italic face the font engine slants the upright one.
    font.setItalic(italic);
    return font;
}

} // namespace zorvi::app
