#pragma once

#include "Support/Rect.h"

#include <optional>
#include <vector>

namespace zorvi {

// Items at their ideal sizes set in rows the way words are set in a
// paragraph: each joins the current row while its trailing edge stays within
// the width, else opens the next row. The first item of a row is placed even
// when it is wider than the row; items are never shrunk. Positions grow from
// the leading edge; a right-to-left caller mirrors them across its bounds.
struct FlowRows {
    // Between neighbouring items of a row.
    double hSpacing {0};
    // Between rows.
    double vSpacing {0};

    // The size for a proposed width: that width (or, with none, the widest
    // row, all items then on one row) and the height of the rows.
    Size sizeThatFits(std::optional<double> width, const std::vector<Size>& items) const;
    // Each item's frame, in order, with the origin at the leading-top corner.
    std::vector<Rect> frames(double width, const std::vector<Size>& items) const;
    // Each item's frame inside `bounds`; mirrored across them when right to left.
    enum class Direction { leftToRight, rightToLeft };
    std::vector<Rect> place(const Rect& bounds, const std::vector<Size>& items, Direction direction) const;

    bool operator==(const FlowRows&) const = default;

private:
    struct Layout {
        std::vector<Rect> frames;
        Size content;
    };
    Layout rows(double width, const std::vector<Size>& items) const;
};

} // namespace zorvi
