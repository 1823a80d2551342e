#pragma once

namespace zorvi {

// The row of cards a share sheet shows at once.
namespace ShareStrip {

inline constexpr int visible = 4;

// Positions `lower` up to, not including, `upper`.
struct Range {
    int lower {0};
    int upper {0};
    int size() const { return upper - lower; }
    bool contains(int position) const { return position >= lower && position < upper; }
    bool operator==(const Range&) const = default;
};

// Every card while they fit; otherwise four, the selected one second from
// the leading edge where it can be, never running past the last card.
Range window(int selected, int count);

} // namespace ShareStrip

} // namespace zorvi
