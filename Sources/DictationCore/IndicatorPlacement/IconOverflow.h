#pragma once

namespace zorvi {

// How far the character's images reach outside the icon box, by side, in points.
struct IconOverflow {
    double top {0};
    double left {0};
    double bottom {0};
    double right {0};

    static constexpr IconOverflow zero() { return {}; }

    bool operator==(const IconOverflow&) const = default;
};

} // namespace zorvi
