#pragma once

namespace zorvi {

// The keys that make an application paste. Terminals keep Ctrl+V for the
// control character it stands for, so they take other chords.
enum class PasteChord {
    // Ctrl+V: the clipboard, in every application but terminals.
    controlV,
    // Ctrl+Shift+V: the clipboard, in most terminals.
    controlShiftV,
    // Shift+Insert pastes the primary selection: terminals with no key that
    // pastes the clipboard, so the text goes through the primary selection.
    shiftInsertPrimary,
};

} // namespace zorvi
