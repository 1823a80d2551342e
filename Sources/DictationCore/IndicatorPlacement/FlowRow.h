#pragma once

#include "Support/Rect.h"

#include <optional>
#include <vector>

namespace zorvi {

// A row of items at their ideal sizes that wraps onto further rows when the
// width runs out; the View Changes window lays out its chips with it.
struct FlowRow {
    // Between items of a row and between rows.
    double spacing {0};

    // The size for a proposed width (none: unlimited, and the widest row is the width).
    Size sizeThatFits(std::optional<double> width, const std::vector<Size>& items) const;
    // The top-left corner of each item, in order, inside `bounds`.
    std::vector<Point> place(const Rect& bounds, const std::vector<Size>& items) const;

    bool operator==(const FlowRow&) const = default;

private:
    struct Row {
        std::vector<std::size_t> items;
        double width {0};
        double height {0};
    };
    std::vector<Row> arrange(double width, const std::vector<Size>& items) const;
};

} // namespace zorvi
