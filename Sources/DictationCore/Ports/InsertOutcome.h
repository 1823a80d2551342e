#pragma once

namespace zorvi {

// What a text insertion achieved.
enum class InsertOutcome {
    inserted, // the text reached the focused field
    secureField, // a password field: nothing was typed
    failed, // the text could not be typed
    // The text was sent to the focused application, but nothing tells whether
    // it arrived (no field could be read, or a terminal showed no echo).
    unconfirmed,
    // A menu had the keyboard (a window menu, an open drop-down): nothing was
    // sent, and the clipboard was left as the user had it.
    menuOpen,
};

} // namespace zorvi
