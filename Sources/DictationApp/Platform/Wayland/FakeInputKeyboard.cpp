#include "Platform/Wayland/FakeInputKeyboard.h"

#include "KeyTap/InjectedKeys.h"
#include "Platform/Wayland/KeycodeChord.h"
#include "Platform/Wayland/WaylandConnection.h"

#include <fake-input-client-protocol.h>
#include <wayland-client.h>

namespace zorvi {

FakeInputKeyboard::FakeInputKeyboard(WaylandConnection& connection, std::shared_ptr<InjectedKeys> record)
    : m_connection(connection)
    , m_record(std::move(record))
{
    m_input = connection.bindFakeInput();
    if (!m_input)
        return;
    // KWin drops the keys of a fake input that has not said who it is.
    org_kde_kwin_fake_input_authenticate(
        m_input, applicationName, "Types the text you dictate into the application you are using");
    // KWin adds the device, the seat may gain a keyboard, then its layout comes.
    for (int round = 0; round < 3; ++round) {
        if (!connection.roundtrip())
            break;
    }
}

FakeInputKeyboard::~FakeInputKeyboard()
{
    if (m_input) {
        // The protocol has no destructor request: KWin drops the device with our connection.
        org_kde_kwin_fake_input_destroy(m_input);
        m_connection.flush();
    }
}

bool FakeInputKeyboard::reaches(std::uint32_t keysym) const
{
    const std::optional<WaylandKeymap>& keymap = m_connection.keymap();
    return KeycodeChord::reaches(keymap ? &*keymap : nullptr, keysym);
}

void FakeInputKeyboard::key(std::uint16_t code, bool pressed)
{
    m_record->record(code, pressed ? KeyChange::press : KeyChange::release);
    org_kde_kwin_fake_input_keyboard_key(
        m_input, code, pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

bool FakeInputKeyboard::pressSymbol(std::uint32_t keysym, const std::set<Modifier>& modifiers)
{
    if (!m_input)
        return false;
    const std::optional<WaylandKeymap>& keymap = m_connection.keymap();
    const auto chord = KeycodeChord::find(keymap ? &*keymap : nullptr, keysym, modifiers);
    if (!chord)
        return false;
    for (const std::uint16_t code : chord->held)
        key(code, true);
    key(chord->key, true);
    key(chord->key, false);
    for (auto code = chord->held.rbegin(); code != chord->held.rend(); ++code)
        key(*code, false);
    return m_connection.flush();
}

} // namespace zorvi
