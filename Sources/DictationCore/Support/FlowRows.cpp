/*
 * Sets items in rows in one pass, from which the size, the frames and the placement in bounds are
 * all taken, so measuring and placing agree when given the same width and items.
 */
#include "Support/FlowRows.h"

#include <algorithm>
#include <limits>

namespace zorvi {

FlowRows::Layout FlowRows::rows(double width, const std::vector<Size>& items) const
{
    Layout layout;
    double x = 0;
    double y = 0;
    double rowHeight = 0;
    double widest = 0;
    for (const Size& item : items) {
        // Here x already includes the spacing after the previous item. With width 100 and spacing
        // 10, items of 60 and 30 share a row, as 70 + 30 is not beyond 100; the next starts at 110
        // and wraps.
        if (x > 0 && x + item.width > width) {
            x = 0;
            y += rowHeight + vSpacing;
            rowHeight = 0;
        }
        layout.frames.push_back({x, y, item.width, item.height});
        x += item.width + hSpacing;
        widest = std::max(widest, x - hSpacing);
        rowHeight = std::max(rowHeight, item.height);
    }
    layout.content = {widest, layout.frames.empty() ? 0 : y + rowHeight};
    return layout;
}

Size FlowRows::sizeThatFits(std::optional<double> width, const std::vector<Size>& items) const
{
    // Nothing exceeds an infinite width, so without a proposal no item wraps.
    const Layout layout = rows(width.value_or(std::numeric_limits<double>::infinity()), items);
    return {width.value_or(layout.content.width), layout.content.height};
}

std::vector<Rect> FlowRows::frames(double width, const std::vector<Size>& items) const
{
    return rows(width, items).frames;
}

std::vector<Rect> FlowRows::place(const Rect& bounds, const std::vector<Size>& items, Direction direction) const
{
    std::vector<Rect> placed = frames(bounds.width, items);
    for (Rect& frame : placed) {
        frame.x = direction == Direction::rightToLeft ? bounds.maxX() - frame.x - frame.width : bounds.minX() + frame.x;
        frame.y += bounds.minY();
    }
    return placed;
}

} // namespace zorvi
