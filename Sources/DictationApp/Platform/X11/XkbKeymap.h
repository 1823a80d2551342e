#pragma once

#include <optional>
#include <vector>

struct _XDisplay;
struct _XkbDesc;

namespace zorvi {

// The keyboard layout of a display as XKB describes it: which key gives which
// symbol in the group the user has active. It follows the server's notices of
// a new layout, a changed map or another group, and reads the map again only
// then. Uses the connection it is given, from that connection's one thread,
// and consumes every event that reaches it.
class XkbKeymap final {
public:
    // A key and the level its symbol sits on.
    struct Stroke {
        int xKeyCode {0};
        // The symbol is the key's shifted one (level two, reached with Shift alone).
        bool shift {false};

        bool operator==(const Stroke&) const = default;
    };

    explicit XkbKeymap(_XDisplay* display);
    ~XkbKeymap();
    XkbKeymap(const XkbKeymap&) = delete;
    XkbKeymap& operator=(const XkbKeymap&) = delete;

    // False when the display has no XKB or its map could not be read.
    bool available() const { return m_desc != nullptr; }

    // Takes in the notices the server sent up to now (one round trip) and
    // reads the map again when it changed.
    void follow();

    // The key that gives `keysym` in the active group, unshifted when one
    // does; nothing when no key gives it there on its first two levels.
    std::optional<Stroke> find(unsigned long keysym) const;
    // The symbols of the key's first group, unshifted then shifted.
    std::vector<unsigned long> symbols(int xKeyCode) const;
    // Keys no group of the layout gives a symbol to, highest first: free to
    // bind a missing symbol to for a moment.
    std::vector<int> spareKeyCodes() const;
    // The key's real modifiers (ShiftMask, ControlMask, Mod1Mask…) from the modifier map.
    unsigned modifierMask(int xKeyCode) const;
    int activeGroup() const { return m_group; }

private:
    void load();

    _XDisplay* m_display;
    _XkbDesc* m_desc {nullptr};
    int m_eventBase {0};
    int m_group {0};
};

} // namespace zorvi
