/*
 * Keeps at most one record of typed text and drops it once the caret may have left its end. A call
 * to typed starts the record, key presses and clipboard changes mark or drop it, and before
 * answers from what is left.
 */
#include "Output/LastTyped.h"

#include "Shortcuts/KeyCode.h"
#include "Shortcuts/KeyEvents.h"
#include "Shortcuts/Modifier.h"
#include "Text/Unicode.h"

namespace zorvi {

void LastTyped::typed(const Place& place, const std::string& text, TimePoint at)
{
    if (place.window.empty() || text.empty()) {
        m_last.reset();
        return;
    }
    // The new record starts with both copy marks unset, so a copy made earlier does not count
    // against this text.
    m_last = Typed {place, text, at};
}

void LastTyped::forget()
{
    m_last.reset();
}

void LastTyped::keyPressed(int keyCode, std::uint64_t flags)
{
    if (!m_last)
        return;
    if (!leavesCaret(keyCode, flags, m_last->place.terminal)) {
        m_last.reset();
        return;
    }
    // After the check above, a key that is no modifier can only be part of a copy chord. The Ctrl
    // pressed ahead of it must not count as a copy.
    if (!Modifiers::fromKeyCode(keyCode)) {
        m_last->copied = true;
        forgetAfterCopyThatTookTheClipboard();
    }
}

void LastTyped::clipboardTaken()
{
    if (!m_last)
        return;
    m_last->clipboardTaken = true;
    forgetAfterCopyThatTookTheClipboard();
}

void LastTyped::forgetAfterCopyThatTookTheClipboard()
{
    if (m_last->copied && m_last->clipboardTaken && !m_last->place.terminal)
        m_last.reset();
}

bool LastTyped::leavesCaret(int keyCode, std::uint64_t flags, bool terminal)
{
    if (Modifiers::fromKeyCode(keyCode))
        return true;
    const auto held = [flags](Modifier left, Modifier right) {
        return (flags & (KeyEvents::deviceBit(left).value_or(0) | KeyEvents::deviceBit(right).value_or(0))) != 0;
    };
    const bool control = held(Modifier::leftControl, Modifier::rightControl);
    const bool shift = held(Modifier::leftShift, Modifier::rightShift);
    // Alt, Super or fn with it make another chord, which may be an application's own.
    if (!control || held(Modifier::leftAlt, Modifier::rightAlt) || held(Modifier::leftSuper, Modifier::rightSuper)
        || (flags & KeyEvents::deviceBit(Modifier::fn).value_or(0)) != 0)
        return false;
    if (keyCode == KeyCode::insert)
        return !shift;
    // Ctrl+C passes outside a terminal, where both sides are false, and Ctrl+Shift+C inside one,
    // where both are true; the other two combinations drop the record.
    return keyCode == KeyCode::c && shift == terminal;
}

std::optional<std::string> LastTyped::before(const Place& place, TimePoint now) const
{
    if (!m_last || place.window.empty() || place.window != m_last->place.window)
        return std::nullopt;
    // A field unknown on either side is no mismatch; the window alone then decides.
    if (!place.field.empty() && !m_last->place.field.empty() && place.field != m_last->place.field)
        return std::nullopt;
    // A clock set back reads as long ago, never as "just now".
    if (now < m_last->at || Seconds(now - m_last->at) > fresh)
        return std::nullopt;
    return Unicode::suffixScalars(m_last->text, tail);
}

} // namespace zorvi
