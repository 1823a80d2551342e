#pragma once

namespace zorvi {

// The keys that make an application paste. Terminals keep Ctrl+V for the
// control character it stands for, and some editors for a command of their
// own, so they take other chords.
enum class PasteChord {
    // Ctrl+V: the clipboard, in every application but those in `PasteKeys`.
    controlV,
    // Ctrl+Shift+V: the clipboard, in most terminals.
    controlShiftV,
    // Shift+Insert from the clipboard: editors whose Ctrl+V is a command.
    shiftInsert,
    // Shift+Insert pastes the primary selection: terminals with no key that
    // pastes the clipboard, so the text goes through the primary selection.
    shiftInsertPrimary,
};

} // namespace zorvi
