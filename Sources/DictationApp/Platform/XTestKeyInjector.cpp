/*
 * Sends key chords as fake key events over an X connection that the constructor opens and the
 * destructor closes. The paste, return and backspace calls all go through press, which works out
 * which modifiers to let go and which to hold, then passes each key change to send. There the
 * change is recorded before it goes to the server. A null m_display is the one sign that nothing
 * can be sent.
 */
#include "Platform/XTestKeyInjector.h"

#include "KeyTap/InjectedKeys.h"
#include "Platform/X11Keys.h"
#include "Shortcuts/KeyCode.h"
#include "Support/RawEnum.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace zorvi {

namespace {

// The modifiers that are keys one holds down; caps lock toggles and fn never reaches the display.
bool isHeldKey(Modifier modifier)
{
    return modifier != Modifier::capsLock && modifier != Modifier::fn;
}

bool isDown(const std::array<char, 32>& keymap, int keyCode)
{
    const int xKeyCode = X11Keys::fromEvdev(keyCode);
    // The server's key map is one bit per X key code, low bit first: evdev code 29 is X code 37,
    // so byte 4, bit 5.
    return (static_cast<unsigned char>(keymap[static_cast<std::size_t>(xKeyCode / 8)]) >> (xKeyCode % 8)) & 1;
}

} // namespace

XTestKeyInjector::XTestKeyInjector(std::shared_ptr<InjectedKeys> record, const std::string& display)
    : m_record(std::move(record))
{
    m_display = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // A server without the extension is treated like no server at all, so that one null test
    // covers both.
    if (m_display && !XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

XTestKeyInjector::~XTestKeyInjector()
{
    if (m_display)
        XCloseDisplay(m_display);
}

bool XTestKeyInjector::press(int keyCode, const std::set<Modifier>& modifiers)
{
    if (!m_display || !X11Keys::reachable(keyCode))
        return false;
    std::array<char, 32> keymap {};
    XQueryKeymap(m_display, keymap.data());

    // Collected here and pressed after the loop, so that unwanted modifiers are up before the
    // first wanted one goes down.
    std::vector<int> chord;
    for (Modifier modifier : rawCases<Modifier>()) {
        if (!isHeldKey(modifier))
            continue;
        const int modifierKey = Modifiers::keyCode(modifier);
        if (modifiers.contains(modifier))
            chord.push_back(modifierKey);
        else if (isDown(keymap, modifierKey))
            send(modifierKey, KeyChange::release);
    }
    for (int modifierKey : chord)
        send(modifierKey, KeyChange::press);
    send(keyCode, KeyChange::press);
    send(keyCode, KeyChange::release);
    // Released in the reverse order of pressing, as fingers leave a chord.
    std::for_each(chord.rbegin(), chord.rend(), [&](int modifierKey) { send(modifierKey, KeyChange::release); });
    // Fake events wait in Xlib's output buffer; this flushes them and returns once the server has
    // processed them.
    XSync(m_display, False);
    return true;
}

bool XTestKeyInjector::paste()
{
    return press(KeyCode::v, {Modifier::leftControl});
}

bool XTestKeyInjector::pressReturn(const std::set<Modifier>& modifiers)
{
    return press(KeyCode::enter, modifiers);
}

bool XTestKeyInjector::backspace(int count)
{
    if (!available())
        return false;
    // A count of zero or less sends nothing and still succeeds.
    for (int index = 0; index < count; ++index) {
        if (!press(KeyCode::backspace, {}))
            return false;
    }
    return true;
}

void XTestKeyInjector::send(int keyCode, KeyChange change)
{
    m_record->record(keyCode, change);
    XTestFakeKeyEvent(m_display, static_cast<unsigned>(X11Keys::fromEvdev(keyCode)),
        change == KeyChange::press ? True : False, CurrentTime);
}

} // namespace zorvi
