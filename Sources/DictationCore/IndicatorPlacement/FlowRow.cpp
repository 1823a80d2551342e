/*
 * Wraps items greedily: each joins the last row while it fits, else it opens a new one. Measuring
 * and placing both go through `arrange`, so equal widths give equal rows.
 */
#include "IndicatorPlacement/FlowRow.h"

#include <algorithm>
#include <limits>

namespace zorvi {

std::vector<FlowRow::Row> FlowRow::arrange(double width, const std::vector<Size>& items) const
{
    std::vector<Row> rows;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Size item = items[index];
        // For width 100 and spacing 10, items 40, 50 and 30 wide give a first row of 40 + 10 + 50
        // = 100, which just fits, and a second row of 30.
        if (!rows.empty() && width >= rows.back().width + spacing + item.width) {
            Row& row = rows.back();
            row.items.push_back(index);
            row.width += spacing + item.width;
            row.height = std::max(row.height, item.height);
        } else {
            // The first item of a row is placed even when it is wider than the row.
            rows.push_back({{index}, item.width, item.height});
        }
    }
    return rows;
}

Size FlowRow::sizeThatFits(std::optional<double> width, const std::vector<Size>& items) const
{
    const std::vector<Row> rows = arrange(width.value_or(std::numeric_limits<double>::infinity()), items);
    double height = 0;
    double widest = 0;
    for (const Row& row : rows) {
        height += row.height;
        widest = std::max(widest, row.width);
    }
    // Without rows, the unsigned `size() - 1` would wrap to a huge number.
    if (!rows.empty())
        height += spacing * static_cast<double>(rows.size() - 1);
    return {width.value_or(widest), height};
}

std::vector<Point> FlowRow::place(const Rect& bounds, const std::vector<Size>& items) const
{
    std::vector<Point> origins(items.size());
    double y = bounds.minY();
    for (const Row& row : arrange(bounds.width, items)) {
        double x = bounds.minX();
        for (const std::size_t index : row.items) {
            // Items sit at the top of their row, whatever its height.
            origins[index] = {x, y};
            x += items[index].width + spacing;
        }
        y += row.height + spacing;
    }
    return origins;
}

} // namespace zorvi
