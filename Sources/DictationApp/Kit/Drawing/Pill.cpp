/*
 * Hands out fixed colours, each a function-local static built on first use, so the returned
 * references stay valid between calls and do not depend on a palette.
 */
#include "Kit/Drawing/Pill.h"

namespace zorvi::app::Pill {

const QColor& background()
{
    static const QColor colour {0x1A, 0x17, 0x14};
    return colour;
}

const QColor& text()
{
    static const QColor colour {0xF3, 0xEF, 0xEB};
    return colour;
}

const QColor& label()
{
    static const QColor colour {0xCF, 0xC8, 0xC1};
    return colour;
}

const QColor& muted()
{
    static const QColor colour {0xA3, 0x9B, 0x93};
    return colour;
}

const QColor& done()
{
    static const QColor colour {0x2F, 0xA8, 0x66};
    return colour;
}

} // namespace zorvi::app::Pill
