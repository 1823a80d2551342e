#pragma once

#include "Adapters/Typing/SyntheticKeys.h"

namespace zorvi {

class SymbolKeyboard;

// Our key strokes on a native Wayland desktop, through a keyboard of ours
// that applications take as the user's (the compositor's virtual keyboard,
// the portal's remote desktop, a kernel input device), each recorded as our own.
class VirtualKeyboardKeys final : public SyntheticKeys {
public:
    explicit VirtualKeyboardKeys(SymbolKeyboard& keyboard);

    bool available() const override;
    bool paste(PasteChord chord) override;
    bool copy() override;
    bool pressReturn(const std::set<Modifier>& modifiers) override;
    bool backspace();

private:
    SymbolKeyboard& m_keyboard;
};

} // namespace zorvi
