#pragma once

#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Accessibility/AtSpi.h"
#include "Platform/Accessibility/TextRange.h"

#include <chrono>
#include <optional>
#include <string>

namespace zorvi {

// The focused field as it stood before a paste, to tell afterwards whether
// the paste arrived. Reads the field over the accessibility bus; never while
// the target may be fetching our clipboard, since both would then wait for
// each other.
class LandingCheck {
public:
    // Nothing when the field cannot be read: the accessibility bus is off, no
    // element has the focus, or it has no text.
    static std::optional<LandingCheck> before();
    // The same of a terminal's screen, where a program may take the text
    // without showing it (a password prompt, a program with echo off): an
    // unchanged screen tells nothing there.
    static std::optional<LandingCheck> beforeOnScreen();
    // The same from a read of the field made just before, with nothing typed
    // or pasted since: one read into the target fewer. `editable`: the
    // element is marked editable.
    static std::optional<LandingCheck> from(const std::optional<AccessibleElement>& element,
        const std::optional<AccessibleElement::TextAndSelection>& state, bool editable);

    // A paste must change this element's own text: it is editable text, or a
    // terminal's screen. Any other element a page focused on purpose (a
    // drawing, a web terminal, an editor with a text model of its own) takes
    // a paste through its script, its text untouched: only the fetch tells.
    bool readsText() const { return m_readsText; }
    const std::string& role() const { return m_role; }

    // The field's text or selection differs from before. Targets may change
    // what they paste (a single-line field drops line breaks), so any change
    // counts; an unchanged field got nothing. Nothing when the field does not
    // answer within `timeout`.
    std::optional<bool> changed(std::chrono::milliseconds timeout = AtSpi::defaultTimeout) const;
    // An unchanged field does not prove that nothing arrived.
    bool onScreen() const { return m_onScreen; }
    // A search made afresh, not taking the element last found for granted,
    // still finds this field where the keys go. Never while the target may
    // be fetching our clipboard.
    bool stillFocused() const;

private:
    LandingCheck(AccessibleElement element, std::string text, TextRange selection, bool readsText);

    AccessibleElement m_element;
    std::string m_text;
    TextRange m_selection;
    bool m_readsText {true};
    std::string m_role {};
    bool m_onScreen {false};
};

} // namespace zorvi
