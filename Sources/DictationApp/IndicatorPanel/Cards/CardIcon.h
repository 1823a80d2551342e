#pragma once

#include <QColor>

namespace zorvi {
class Notice;
}

namespace zorvi::app {

// The tile at the start of a notice card: a glyph (path data on the 24-unit
// grid) stroked in `fg` on a tile of `bg`, chosen by the notice's case alone.
struct CardIcon {
    const char* glyph;
    QColor bg;
    QColor fg;

    static CardIcon of(const Notice& notice);

    static QColor warnBg();
    static QColor warnFg();
    static QColor quietBg();
    static QColor quietFg();
};

} // namespace zorvi::app
