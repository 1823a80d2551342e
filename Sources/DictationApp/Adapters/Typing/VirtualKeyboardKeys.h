#pragma once

#include "Adapters/Typing/SyntheticKeys.h"

namespace zorvi {

class VirtualKeyboard;

// Our key strokes on a native Wayland desktop, through the compositor's
// virtual keyboard, each recorded as our own.
class VirtualKeyboardKeys final : public SyntheticKeys {
public:
    explicit VirtualKeyboardKeys(VirtualKeyboard& keyboard);

    bool available() const override;
    bool paste(PasteChord chord) override;
    bool copy() override;
    bool pressReturn(const std::set<Modifier>& modifiers) override;
    bool backspace();

private:
    VirtualKeyboard& m_keyboard;
};

} // namespace zorvi
