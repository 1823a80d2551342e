#pragma once

#include "KeyTap/KeyChange.h"
#include "Shortcuts/Modifier.h"

#include <memory>
#include <set>
#include <string>

struct _XDisplay;

namespace zorvi {

class InjectedKeys;

// Types keys into whatever has the keyboard focus, through the X server's
// test extension, and records every event in `InjectedKeys` before sending it
// so that the key tap knows them as ours. One connection of its own; use it
// from one thread at a time.
class XTestKeyInjector final {
public:
    // Connects to `display`, or to $DISPLAY when empty.
    explicit XTestKeyInjector(std::shared_ptr<InjectedKeys> record, const std::string& display = {});
    ~XTestKeyInjector();
    XTestKeyInjector(const XTestKeyInjector&) = delete;
    XTestKeyInjector& operator=(const XTestKeyInjector&) = delete;

    // False without a display or without the test extension.
    bool available() const { return m_display != nullptr; }

    // One press and release of the evdev key `keyCode` with `modifiers` held.
    // Modifier keys the keyboard holds that the chord does not name are
    // released first (Ctrl+V with Right Alt still held would be Ctrl+Alt+V);
    // caps lock and fn are never pressed. False when nothing could be sent.
    bool press(int keyCode, const std::set<Modifier>& modifiers);
    bool paste();
    bool pressReturn(const std::set<Modifier>& modifiers);
    bool backspace(int count);

private:
    void send(int keyCode, KeyChange change);

    std::shared_ptr<InjectedKeys> m_record;
    _XDisplay* m_display {nullptr};
};

} // namespace zorvi
