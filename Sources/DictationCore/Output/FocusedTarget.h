#pragma once

#include <optional>
#include <string>

namespace zorvi {

// What has the keyboard focus where a dictation is to be typed, as far as it
// shows whether typed text can go there. Only what was found in the window
// that has the keyboard describes it: a focus kept by another window, or an
// inactive one, tells nothing of where the keys go.
struct FocusedTarget {
    // One of this application's own windows: its focused widget is known in
    // this process, never asked over the bus.
    bool ours {false};
    // The focused element's role as the accessibility bus names it ("document
    // web", "frame"…); empty when no element was found or it did not answer.
    std::string role {};
    // Its states name it editable (none when they were not answered); in our
    // own windows, a field that is not read-only has the keyboard.
    std::optional<bool> editable {};
    // It is a page's own document, not one framed in another, or a
    // top-level window, rather than an element inside one.
    bool outermost {false};

    // A role that holds fields rather than being one: only such an element,
    // when it is not editable, may be one that takes no text, and only then
    // is it worth asking whether it is outermost.
    static bool container(const std::string& role);

    // A page or a window whose focus is in nothing editable, or one of our
    // own windows with no field to type into: a paste there lands nowhere.
    // Anything else may take text: a field that cannot be read, an element
    // whose states did not answer, an element a page focused on purpose
    // (which may take pastes through a script of its own), a framed
    // document, our own field (typed into in this process, never pasted).
    bool takesNoText() const;

    bool operator==(const FocusedTarget&) const = default;
};

} // namespace zorvi
