/*
 * Turns paste, copy, Return and Backspace into symbol presses on a keyboard it holds by reference,
 * which must outlive it. Control+V paste and copy first ask whether the layout reaches their
 * letter; the result of the press goes back to the caller.
 */
#include "Adapters/Typing/VirtualKeyboardKeys.h"

#include "Platform/Wayland/SymbolKeyboard.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace zorvi {

VirtualKeyboardKeys::VirtualKeyboardKeys(SymbolKeyboard& keyboard)
    : m_keyboard(keyboard)
{ }

bool VirtualKeyboardKeys::available() const
{
    return m_keyboard.available();
}

bool VirtualKeyboardKeys::paste(PasteChord chord)
{
    switch (chord) {
    case PasteChord::controlV:
        // A layout without V: Shift+Insert, which GTK and Qt fields take as a
        // paste of the clipboard too, and every layout has.
        if (!m_keyboard.reaches(XKB_KEY_v))
            return m_keyboard.pressSymbol(XKB_KEY_Insert, {Modifier::leftShift});
        return m_keyboard.pressSymbol(XKB_KEY_v, {Modifier::leftControl});
    // No other chord stands in here: where the layout has no V, the caller gets whatever
    // `pressSymbol` answers.
    case PasteChord::controlShiftV:
        return m_keyboard.pressSymbol(XKB_KEY_v, {Modifier::leftControl, Modifier::leftShift});
    // Both send the same keys; which selection is pasted is up to the application that receives
    // them.
    case PasteChord::shiftInsert:
    case PasteChord::shiftInsertPrimary:
        return m_keyboard.pressSymbol(XKB_KEY_Insert, {Modifier::leftShift});
    }
    return false;
}

bool VirtualKeyboardKeys::copy()
{
    // Without C in the layout, Control+Insert copies, the counterpart of Shift+Insert in `paste`.
    if (!m_keyboard.reaches(XKB_KEY_c))
        return m_keyboard.pressSymbol(XKB_KEY_Insert, {Modifier::leftControl});
    return m_keyboard.pressSymbol(XKB_KEY_c, {Modifier::leftControl});
}

bool VirtualKeyboardKeys::pressReturn(const std::set<Modifier>& modifiers)
{
    return m_keyboard.pressSymbol(XKB_KEY_Return, modifiers);
}

bool VirtualKeyboardKeys::backspace()
{
    return m_keyboard.pressSymbol(XKB_KEY_BackSpace, {});
}

} // namespace zorvi
