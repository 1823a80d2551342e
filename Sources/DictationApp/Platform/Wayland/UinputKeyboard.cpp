/*
 * Makes one kernel keyboard in the constructor and types symbols on it until the destructor takes
 * it away. `stroke` turns a symbol and its modifiers into a list of events without touching the
 * device; `pressSymbol` records and writes that list. The layout is fetched again for each press
 * and each `reaches`, so neither works from a stored one. A constructor that fails does not throw:
 * it leaves `m_device` null and the reason in `m_problem`, and `pressSymbol` then returns false.
 */
#include "Platform/Wayland/UinputKeyboard.h"

#include "KeyTap/InjectedKeys.h"
#include "Platform/Wayland/KeycodeChord.h"

#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zorvi {

namespace {

std::string openProblem(const std::filesystem::path& uinput, int error)
{
    if (error == ENOENT)
        return uinput.string() + " does not exist (the uinput module is not loaded)";
    if (error == EACCES || error == EPERM)
        return uinput.string() + " is not writable for this user";
    return uinput.string() + " cannot be opened: " + std::strerror(error);
}

} // namespace

UinputKeyboard::UinputKeyboard(std::shared_ptr<InjectedKeys> record, KeymapSource keymap, std::filesystem::path uinput)
    : m_record(std::move(record))
    , m_keymap(std::move(keymap))
{
    m_descriptor = ::open(uinput.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (m_descriptor < 0) {
        m_problem = openProblem(uinput, errno);
        return;
    }
    m_description = libevdev_new();
    libevdev_set_name(m_description, deviceName);
    libevdev_enable_event_type(m_description, EV_KEY);
    // Every key of a keyboard, so that the compositor takes it for one.
    for (unsigned code = KEY_ESC; code <= KEY_MICMUTE; ++code)
        libevdev_enable_event_code(m_description, EV_KEY, code, nullptr);
    // Returns a negative errno on failure, hence the changed sign for `strerror`.
    const int created = libevdev_uinput_create_from_device(m_description, m_descriptor, &m_device);
    if (created != 0) {
        m_problem = uinput.string() + " refused a keyboard: " + std::strerror(-created);
        m_device = nullptr;
    }
}

UinputKeyboard::~UinputKeyboard()
{
    // The device goes before its descriptor, which destroying it still uses; libevdev leaves
    // closing a descriptor it was handed to us.
    if (m_device)
        libevdev_uinput_destroy(m_device);
    if (m_description)
        libevdev_free(m_description);
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::optional<std::vector<UinputKeyboard::Event>> UinputKeyboard::stroke(
    const WaylandKeymap* keymap, std::uint32_t keysym, const std::set<Modifier>& modifiers)
{
    const auto chord = KeycodeChord::find(keymap, keysym, modifiers);
    if (!chord)
        return std::nullopt;
    const Event report {EV_SYN, SYN_REPORT, 0};
    std::vector<Event> events;
    // The held keys share one report, ahead of the key's own. With A and B held this gives A down,
    // B down, report; key down, report; key up, report; B up, A up, report: ten events. With
    // nothing held only the middle four remain.
    for (const std::uint16_t code : chord->held)
        events.push_back({EV_KEY, code, 1});
    if (!chord->held.empty())
        events.push_back(report);
    events.insert(events.end(), {{EV_KEY, chord->key, 1}, report, {EV_KEY, chord->key, 0}, report});
    for (auto code = chord->held.rbegin(); code != chord->held.rend(); ++code)
        events.push_back({EV_KEY, *code, 0});
    if (!chord->held.empty())
        events.push_back(report);
    return events;
}

bool UinputKeyboard::reaches(std::uint32_t keysym) const
{
    return KeycodeChord::reaches(m_keymap ? m_keymap() : nullptr, keysym);
}

bool UinputKeyboard::pressSymbol(std::uint32_t keysym, const std::set<Modifier>& modifiers)
{
    if (!m_device)
        return false;
    const auto events = stroke(m_keymap ? m_keymap() : nullptr, keysym, modifiers);
    // Known before the first write, so a symbol without a key sends nothing at all.
    if (!events)
        return false;
    bool sent = true;
    for (const Event& event : *events) {
        if (event.type == EV_KEY)
            m_record->record(event.code, event.value != 0 ? KeyChange::press : KeyChange::release);
        // The write stands before `&& sent`, so that it runs even after an earlier one failed:
        // stopping halfway would skip the releases and could leave keys held down. One failure is
        // enough to return false.
        sent = libevdev_uinput_write_event(m_device, event.type, event.code, event.value) == 0 && sent;
    }
    return sent;
}

} // namespace zorvi
