#pragma once

#include <string>

namespace zorvi {

// What has the keyboard focus where a dictation is to be typed, as far as it
// shows whether typed text can go there.
struct FocusedTarget {
    // One of this application's own windows: its focused widget is known in
    // this process, never asked over the bus.
    bool ours {false};
    // The focused element's role as the accessibility bus names it ("document
    // web", "frame"…); empty when no element was found or it did not answer.
    std::string role {};
    // Its states name it editable; in our own windows, a field that is not
    // read-only has the keyboard.
    bool editable {false};

    // A page, or a window, whose focus is in nothing editable, or one of our
    // own windows with no field to type into: a paste there lands nowhere.
    // Anything else may take text, a field that cannot be read included (our
    // own field takes it typed in this process, never pasted).
    bool takesNoText() const;

    bool operator==(const FocusedTarget&) const = default;
};

} // namespace zorvi
