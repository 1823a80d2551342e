#pragma once

#include "KeyTap/KeyChange.h"
#include "Output/PasteChord.h"
#include "Shortcuts/Modifier.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct _XDisplay;

namespace zorvi {

class InjectedKeys;
class XkbKeymap;

// Types keys into whatever has the keyboard focus, through the X server's
// test extension, and records every event in `InjectedKeys` before sending it
// so that the key tap knows them as ours. Keys are chosen by the symbol they
// give in the layout and group active now (V is elsewhere on Dvorak and
// missing on a Cyrillic layout); a symbol the group lacks is bound to a spare
// key until `releaseSpareKeys`. Keys go through the keyboard device the
// user typed on last, not the test extension's own: when the core keyboard
// takes a key from another device, the server has every client read its
// keymap again, the focused application too, just as the user's next key goes
// down. One connection of its own; main thread.
class XTestKeyInjector final {
public:
    // Connects to `display`, or to $DISPLAY when empty.
    explicit XTestKeyInjector(std::shared_ptr<InjectedKeys> record, const std::string& display = {});
    ~XTestKeyInjector();
    XTestKeyInjector(const XTestKeyInjector&) = delete;
    XTestKeyInjector& operator=(const XTestKeyInjector&) = delete;

    // False without a display or without the test extension: no key can be
    // typed into this session.
    bool available() const { return m_display != nullptr; }

    // One press and release of the key that gives the X keysym, with
    // `modifiers` held (Shift too when the symbol is on the shifted level).
    // Modifier keys the keyboard holds that the chord does not name are
    // released first (Ctrl+V with Right Alt still held would be Ctrl+Alt+V);
    // caps lock and fn are never pressed. False when nothing could be sent.
    bool pressSymbol(unsigned long keysym, const std::set<Modifier>& modifiers);
    bool paste(PasteChord chord = PasteChord::controlV);
    bool copy();
    bool pressReturn(const std::set<Modifier>& modifiers);
    bool backspace(int count);

    // Gives the spare keys bound to missing symbols back their empty state.
    // Not at once after a press: a target reads the changed map only when it
    // handles the key, and must still find the symbol there.
    void releaseSpareKeys();
    bool holdsSpareKeys() const { return !m_bindings.empty(); }
    // The spare key the symbol is bound to now, if any.
    std::optional<int> spareKeyFor(unsigned long keysym) const;

private:
    struct Binding {
        int xKeyCode {0};
        // The unshifted symbol.
        unsigned long symbol {0};
    };

    struct Stroke;
    struct Keyboard;
    void sendStroke(const Stroke& stroke, const std::set<Modifier>& modifiers);
    std::optional<Stroke> strokeFor(unsigned long keysym);
    std::optional<Stroke> bindSpare(unsigned long keysym);
    int modifierKey(Modifier modifier) const;
    void send(int xKeyCode, KeyChange change);

    std::shared_ptr<InjectedKeys> m_record;
    _XDisplay* m_display {nullptr};
    std::unique_ptr<XkbKeymap> m_keymap;
    std::unique_ptr<Keyboard> m_keyboard;
    std::vector<Binding> m_bindings {};
};

} // namespace zorvi
