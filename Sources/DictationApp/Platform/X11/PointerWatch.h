#pragma once

#include <functional>

namespace zorvi::app {

// Tells of the pointer anywhere on the desktop, over other applications'
// windows too, as it happens: the indicator wakes only when the user moves or
// presses, never to look whether something changed. Destroying it stops it.
class PointerWatch {
public:
    struct Callbacks {
        // The pointer moved (no position: ask the desktop when it matters).
        // Told once: further moves are not heard until `watchMoves()`.
        std::function<void()> moved;
        // A pointer button went down somewhere.
        std::function<void()> pressed;
        // Escape went down somewhere, while keys are watched.
        std::function<void()> escape;
    };

    virtual ~PointerWatch() = default;
    // Keys are watched only while something on screen closes on Escape, so
    // typing elsewhere does not wake the process.
    virtual void watchKeys(bool on) = 0;
    // Hear of the next move again. Between the two a moving pointer costs
    // nothing, however fast the device reports.
    virtual void watchMoves() = 0;
};

} // namespace zorvi::app
