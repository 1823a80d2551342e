#pragma once

#include "Support/Clock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zorvi {

// What this application itself last typed, and where: when the text before
// the cursor cannot be read (a browser's text area, a toolkit without the
// accessibility bus, the bus switched off), the end of our own last text in
// the same field a moment ago stands for it, so that two dictations in a row
// are spaced as if the field had been read.
class LastTyped {
public:
    // Where text was typed: the top-level window (empty when none is known),
    // and the field within it when the accessibility bus named one (empty
    // when it did not).
    struct Place {
        std::string window {};
        std::string field {};
        // A terminal, where Ctrl+C interrupts the line instead of copying.
        bool terminal {false};

        bool operator==(const Place&) const = default;
    };

    // Longer than the pause between two sentences dictated in a row; short
    // enough that the user has rarely typed or moved the cursor in between.
    static constexpr Seconds fresh {45.0};
    // As many characters as a read of the field gives before the cursor.
    static constexpr std::size_t tail = 3;

    // `text` landed at `place` at `at`. Text typed nowhere known (no window)
    // is not remembered, and anything remembered before is forgotten.
    void typed(const Place& place, const std::string& text, TimePoint at);
    // Text that may not have landed: nothing is assumed about the field.
    void forget();
    // The user pressed a key (evdev code, with the modifier flags word of
    // `KeyEvents`): the caret may no longer stand after our text, unless the
    // key neither types nor moves it.
    void keyPressed(int keyCode, std::uint64_t flags);
    // A modifier alone, or a copy chord (Ctrl+C, Ctrl+Insert; in a terminal
    // Ctrl+Shift+C and Ctrl+Insert, since Ctrl+C there clears the line).
    static bool leavesCaret(int keyCode, std::uint64_t flags, bool terminal);
    // Another client took the clipboard since our text landed. A copy chord
    // that copied something had a selection (made where the key tap cannot
    // see, with the mouse), or copied the whole line, as KDE's editor does
    // with nothing selected, putting the caret at the line's start: outside a
    // terminal, whose selection never moves its cursor, the caret may then
    // stand anywhere. Either may be told first.
    void clipboardTaken();

    // The end of our last text, when it went into the same window and (where
    // both are known) the same field no longer ago than `fresh`.
    std::optional<std::string> before(const Place& place, TimePoint now) const;

private:
    struct Typed {
        Place place;
        std::string text;
        TimePoint at;
        bool copied {false};
        bool clipboardTaken {false};
    };
    // Forgets our text once a copy since it took the clipboard (see `clipboardTaken`).
    void forgetAfterCopyThatTookTheClipboard();
    std::optional<Typed> m_last {};
};

} // namespace zorvi
