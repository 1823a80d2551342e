#include "Platform/Wayland/VirtualKeyboard.h"

#include "KeyTap/InjectedKeys.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/Wayland/WaylandKeymap.h"
#include "Support/RawEnum.h"

#include <virtual-keyboard-unstable-v1-client-protocol.h>
#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <chrono>
#include <utility>

namespace zorvi {

namespace {

const char* modifierName(Modifier modifier)
{
    switch (modifier) {
    case Modifier::leftControl:
    case Modifier::rightControl:
        return XKB_MOD_NAME_CTRL;
    case Modifier::leftShift:
    case Modifier::rightShift:
        return XKB_MOD_NAME_SHIFT;
    case Modifier::leftAlt:
    case Modifier::rightAlt:
        return XKB_MOD_NAME_ALT;
    case Modifier::leftSuper:
    case Modifier::rightSuper:
        return XKB_MOD_NAME_LOGO;
    case Modifier::fn:
    case Modifier::capsLock:
        return nullptr;
    }
    return nullptr;
}

std::uint32_t milliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// A file holding the keymap's text and its terminating zero, as the protocol
// hands keymaps over.
int keymapFile(const std::string& text)
{
    const int fd = memfd_create("zorvi-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    const std::size_t size = text.size() + 1;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t step = write(fd, text.c_str() + written, size - written);
        if (step <= 0) {
            close(fd);
            return -1;
        }
        written += static_cast<std::size_t>(step);
    }
    return fd;
}

} // namespace

VirtualKeyboard::VirtualKeyboard(WaylandConnection& connection, std::shared_ptr<InjectedKeys> record, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_record(std::move(record))
{
    if (!connection.virtualKeyboards() || !connection.seat())
        return;
    m_keyboard
        = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(connection.virtualKeyboards(), connection.seat());
    uploadKeymap();
    // A compositor gives a keyboard it has just met its configured default
    // layout, and may tell every client of it: that one is not the user's.
    connection.roundtrip();
    connect(&connection, &WaylandConnection::keymapChanged, this, [this] { uploadKeymap(); });
}

VirtualKeyboard::~VirtualKeyboard()
{
    if (m_keyboard) {
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
        m_connection.flush();
    }
}

void VirtualKeyboard::uploadKeymap()
{
    // The seat's clients are given the layout of the keyboard typed on last:
    // once we type, ours, so it is the user's own. A seat without a keyboard
    // yet gets the machine's default layout.
    std::optional<WaylandKeymap> keymap = m_connection.keymap();
    if (!keymap && !m_keymap)
        keymap = WaylandKeymap::systemDefault();
    if (!keymap || (m_keymap && m_keymap->text() == keymap->text()))
        return;
    if (!sendKeymap(*keymap))
        return;
    m_keymap = std::make_unique<WaylandKeymap>(std::move(*keymap));
    m_connection.flush();
}

bool VirtualKeyboard::sendKeymap(const WaylandKeymap& keymap)
{
    const int fd = keymapFile(keymap.text());
    if (fd < 0)
        return false;
    zwp_virtual_keyboard_v1_keymap(
        m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(keymap.text().size() + 1));
    close(fd);
    return true;
}

bool VirtualKeyboard::pressSymbol(std::uint32_t keysym, const std::set<Modifier>& modifiers)
{
    if (!m_keyboard || !m_keymap)
        return false;
    std::optional<WaylandKeymap::Stroke> stroke = m_keymap->find(keysym);
    // A symbol the layout lacks (V on an Arabic or Cyrillic keyboard) goes by
    // a spare key added to the user's keymap, which our keyboard keeps from
    // then on: an application looks a shortcut's key up in the keymap it has
    // when it gets round to the key, which may be after a keymap sent later.
    if (!stroke) {
        auto spare = m_keymap->withSpareKey(keysym);
        stroke = spare ? spare->find(keysym) : std::nullopt;
        if (stroke && sendKeymap(*spare)) {
            m_keymap = std::make_unique<WaylandKeymap>(std::move(*spare));
        } else {
            const auto usKey = WaylandKeymap::usKey(keysym);
            if (!usKey)
                return false;
            stroke = WaylandKeymap::Stroke {*usKey, 0, 0};
        }
    }
    std::uint32_t mask = stroke->levelModifiers;
    for (const Modifier modifier : modifiers) {
        if (const char* name = modifierName(modifier))
            mask |= m_keymap->modifierMask(name);
    }
    // The keyboard's own modifier state is what applications see while it is
    // the one typed on: modifiers the user still holds on theirs do not mix in.
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, mask, 0, 0, stroke->layout);
    m_record->record(static_cast<int>(stroke->evdevKeyCode), KeyChange::press);
    zwp_virtual_keyboard_v1_key(m_keyboard, milliseconds(), stroke->evdevKeyCode, WL_KEYBOARD_KEY_STATE_PRESSED);
    m_record->record(static_cast<int>(stroke->evdevKeyCode), KeyChange::release);
    zwp_virtual_keyboard_v1_key(m_keyboard, milliseconds(), stroke->evdevKeyCode, WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, 0, 0, 0, 0);
    return m_connection.flush();
}

} // namespace zorvi
