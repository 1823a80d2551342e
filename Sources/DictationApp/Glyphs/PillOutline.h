#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace zorvi::app {

// The outline of the indicator's pills, cards and menus: a rectangle with
// circular corners of the given radius, or a capsule without one. The radius
// never passes half of either side.
struct PillOutline {
    std::optional<qreal> radius {};

    // min(w / 2, h / 2, r), r being the radius or, without one, h / 2.
    qreal cornerRadius(const QSizeF& size) const;
    QPainterPath path(const QRectF& rect) const;
};

} // namespace zorvi::app
