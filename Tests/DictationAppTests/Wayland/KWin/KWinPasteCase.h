#pragma once

#include "Typing/TargetField.h"

#include <memory>
#include <ostream>
#include <string>

namespace zorvi {
class TypingSession;
}

namespace zorvi::test {

// A field on the private KWin to paste a dictation into, under one of the
// user's layouts: a native Wayland client of its toolkit, or an X client of
// KWin's XWayland.
struct KWinPasteCase {
    enum class Display { wayland, xwayland };

    TargetField::Toolkit toolkit;
    Display display;
    std::string layout;

    // "gtk3_fr", "qt6_xwayland_ara": the name of its test.
    std::string name() const;
    // Opens a field of its toolkit on its display (the layout aside).
    std::unique_ptr<TargetField> openField() const;
    // Makes the layout the user's, opens the field and pastes a dictation
    // into it with the session's keys and clipboard, as the application
    // does; checks that it lands and that the user's clipboard is theirs
    // again afterwards.
    void expectPasteLands(TypingSession& session) const;

    friend void PrintTo(const KWinPasteCase& field, std::ostream* out) { *out << field.name(); }
};

} // namespace zorvi::test
