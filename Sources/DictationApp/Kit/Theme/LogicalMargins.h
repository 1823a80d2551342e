#pragma once

#include <QMargins>
#include <Qt>

namespace zorvi::app {

// Margins by reading direction: the leading side is the left in English and
// the right in Arabic. Qt's layouts take left and right literally, so views
// resolve these against their direction whenever it changes.
struct LogicalMargins {
    int leading {0};
    int top {0};
    int trailing {0};
    int bottom {0};

    QMargins resolve(Qt::LayoutDirection direction) const
    {
        return direction == Qt::RightToLeft ? QMargins(trailing, top, leading, bottom)
                                            : QMargins(leading, top, trailing, bottom);
    }
    bool operator==(const LogicalMargins&) const = default;
};

} // namespace zorvi::app
