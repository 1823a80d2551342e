#pragma once

namespace zorvi {

// What a text insertion achieved.
enum class InsertOutcome {
    // the text reached the focused field, or was sent there with nothing to
    // tell either way (no field to read, a terminal showing no echo)
    inserted,
    secureField, // a password field: nothing was typed
    // the text could not be typed, or there is a sign that it did not arrive
    // (the application never fetched it, or the field did not change)
    failed,
    // A menu had the keyboard (a window menu, an open drop-down): nothing was
    // sent, and the clipboard was left as the user had it.
    menuOpen,
    // Another window than the one the text was meant for had the keyboard by
    // the time the keys could go out: nothing was sent.
    windowChanged,
};

} // namespace zorvi
