#pragma once

namespace zorvi {

// Whether another client holds the keyboard: an open menu (the window
// manager's window menu, a drop-down, a context menu) grabs it, and keys we
// type then go to the menu instead of the focused field.
namespace KeyboardGrab {

enum class Holder {
    // Keys go to the focused window (or there is no X display to ask).
    focus,
    // Another client grabbed the keyboard.
    grabbed,
};

// Asks by grabbing the keyboard ourselves for a moment: the server refuses
// while another client holds it, and a grab we get is let go at once.
Holder holder();

} // namespace KeyboardGrab

} // namespace zorvi
