#include "Platform/Wayland/UinputKeyboard.h"

#include "KeyTap/InjectedKeys.h"
#include "Platform/Wayland/WaylandKeymap.h"

#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zorvi {

namespace {

std::uint16_t modifierKey(Modifier modifier)
{
    switch (modifier) {
    case Modifier::leftControl:
        return KEY_LEFTCTRL;
    case Modifier::rightControl:
        return KEY_RIGHTCTRL;
    case Modifier::leftShift:
        return KEY_LEFTSHIFT;
    case Modifier::rightShift:
        return KEY_RIGHTSHIFT;
    case Modifier::leftAlt:
        return KEY_LEFTALT;
    case Modifier::rightAlt:
        return KEY_RIGHTALT;
    case Modifier::leftSuper:
        return KEY_LEFTMETA;
    case Modifier::rightSuper:
        return KEY_RIGHTMETA;
    case Modifier::fn:
    case Modifier::capsLock:
        return 0;
    }
    return 0;
}

// The key and the level keys (Shift, AltGr) that give the symbol, when the
// keymap's first layout has it on a level those reach.
std::optional<std::pair<std::uint16_t, std::vector<std::uint16_t>>> keyInLayout(
    const WaylandKeymap& keymap, std::uint32_t keysym)
{
    const auto found = keymap.find(keysym);
    // A kernel keyboard cannot choose the layout: the compositor's active one applies.
    if (!found || found->layout != 0)
        return std::nullopt;
    std::uint32_t rest = found->levelModifiers;
    std::vector<std::uint16_t> levelKeys;
    for (const auto& [name, key] : {std::pair {"Shift", KEY_LEFTSHIFT}, std::pair {"Mod5", KEY_RIGHTALT}}) {
        const std::uint32_t mask = keymap.modifierMask(name);
        if (mask != 0 && (rest & mask) != 0) {
            levelKeys.push_back(static_cast<std::uint16_t>(key));
            rest &= ~mask;
        }
    }
    if (rest != 0)
        return std::nullopt;
    return std::pair {static_cast<std::uint16_t>(found->evdevKeyCode), levelKeys};
}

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
    const int created = libevdev_uinput_create_from_device(m_description, m_descriptor, &m_device);
    if (created != 0) {
        m_problem = uinput.string() + " refused a keyboard: " + std::strerror(-created);
        m_device = nullptr;
    }
}

UinputKeyboard::~UinputKeyboard()
{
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
    auto key = keymap ? keyInLayout(*keymap, keysym) : std::nullopt;
    if (!key) {
        const auto usKey = WaylandKeymap::usKey(keysym);
        if (!usKey)
            return std::nullopt;
        key = std::pair {static_cast<std::uint16_t>(*usKey), std::vector<std::uint16_t> {}};
    }
    std::vector<std::uint16_t> held;
    for (const Modifier modifier : modifiers)
        if (const std::uint16_t code = modifierKey(modifier); code != 0)
            held.push_back(code);
    for (const std::uint16_t code : key->second)
        if (std::find(held.begin(), held.end(), code) == held.end())
            held.push_back(code);
    const Event report {EV_SYN, SYN_REPORT, 0};
    std::vector<Event> events;
    for (const std::uint16_t code : held)
        events.push_back({EV_KEY, code, 1});
    if (!held.empty())
        events.push_back(report);
    events.insert(events.end(), {{EV_KEY, key->first, 1}, report, {EV_KEY, key->first, 0}, report});
    for (auto code = held.rbegin(); code != held.rend(); ++code)
        events.push_back({EV_KEY, *code, 0});
    if (!held.empty())
        events.push_back(report);
    return events;
}

bool UinputKeyboard::reaches(std::uint32_t keysym) const
{
    const WaylandKeymap* keymap = m_keymap ? m_keymap() : nullptr;
    return !keymap || keyInLayout(*keymap, keysym).has_value();
}

bool UinputKeyboard::pressSymbol(std::uint32_t keysym, const std::set<Modifier>& modifiers)
{
    if (!m_device)
        return false;
    const auto events = stroke(m_keymap ? m_keymap() : nullptr, keysym, modifiers);
    if (!events)
        return false;
    bool sent = true;
    for (const Event& event : *events) {
        if (event.type == EV_KEY)
            m_record->record(event.code, event.value != 0 ? KeyChange::press : KeyChange::release);
        sent = libevdev_uinput_write_event(m_device, event.type, event.code, event.value) == 0 && sent;
    }
    return sent;
}

} // namespace zorvi
