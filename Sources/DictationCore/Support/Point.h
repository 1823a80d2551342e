#pragma once

namespace zorvi {

// A point in screen or view coordinates, in points.
struct Point {
    double x {0};
    double y {0};

    bool operator==(const Point&) const = default;
};

} // namespace zorvi
