/*
 * Computes the corner radius of a pill and builds its path.
 */
#include "Glyphs/PillOutline.h"

#include <algorithm>

namespace zorvi::app {

qreal PillOutline::cornerRadius(const QSizeF& size) const
{
    const qreal wanted = radius.value_or(size.height() / 2);
    // Without a radius, 100 × 28 gives 14 and 20 × 28 gives 10; a negative side gives 0.
    return std::max<qreal>(0, std::min({size.width() / 2, size.height() / 2, wanted}));
}

QPainterPath PillOutline::path(const QRectF& rect) const
{
    const qreal corner = cornerRadius(rect.size());
    QPainterPath path;
    path.addRoundedRect(rect, corner, corner);
    return path;
}

} // namespace zorvi::app
