#pragma once

#include "Support/Point.h"
#include "Support/Size.h"

#include <algorithm>

namespace zorvi {

// An axis-aligned rectangle given by its origin (the corner with the smallest
// coordinates) and a non-negative size. Which way y grows is up to the caller.
struct Rect {
    double x {0};
    double y {0};
    double width {0};
    double height {0};

    static Rect around(Point centre, Size size)
    {
        return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
    }

    double minX() const { return x; }
    double midX() const { return x + width / 2; }
    double maxX() const { return x + width; }
    double minY() const { return y; }
    double midY() const { return y + height / 2; }
    double maxY() const { return y + height; }
    Point centre() const { return {midX(), midY()}; }
    bool isEmpty() const { return !(width > 0 && height > 0); }

    // The right and bottom edges are outside, so neighbouring rectangles share no point.
    bool contains(Point point) const
    {
        return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
    }

    // True only for a shared area: rectangles that merely touch do not intersect.
    bool intersects(const Rect& other) const
    {
        return !isEmpty() && !other.isEmpty() && minX() < other.maxX() && other.minX() < maxX() && minY() < other.maxY()
            && other.minY() < maxY();
    }

    // The smallest rectangle holding both.
    Rect united(const Rect& other) const
    {
        const double left = std::min(minX(), other.minX());
        const double top = std::min(minY(), other.minY());
        return {left, top, std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - top};
    }

    bool operator==(const Rect&) const = default;
};

} // namespace zorvi
