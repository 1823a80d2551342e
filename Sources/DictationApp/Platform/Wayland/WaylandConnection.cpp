/*
 * Connects to a Wayland compositor, binds the globals the adapters need and keeps the seat's
 * current keymap. The constructor drives the set-up with blocking roundtrips: the registry
 * callback binds the seat, the seat callback gets the keyboard, and the keyboard callback passes
 * the keymap to setKeymap. From then on a socket notifier calls readEvents, which dispatches to
 * those same callbacks, so a later layout change takes the same path and ends in keymapChanged.
 */
#include "Platform/Wayland/WaylandConnection.h"

#include <QSocketNotifier>

#include <fake-input-client-protocol.h>
#include <virtual-keyboard-unstable-v1-client-protocol.h>
#include <wayland-client.h>
#include <wlr-data-control-unstable-v1-client-protocol.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace zorvi {

namespace {

// The release request exists from version 3 of the interface; sending it on an older keyboard is a
// protocol error, so there only the local proxy goes.
void releaseKeyboard(wl_keyboard* keyboard)
{
    if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard);
    else
        wl_keyboard_destroy(keyboard);
}

} // namespace

struct WaylandConnection::Listeners {
    static void global(
        void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
    {
        auto* self = static_cast<WaylandConnection*>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat) {
            // Binding above the offered version is a protocol error, and the cap keeps newer
            // events away from listeners that have no entry for them: an offer of 9 binds 5, an
            // offer of 3 binds 3.
            self->m_seat = static_cast<wl_seat*>(
                wl_registry_bind(registry, name, &wl_seat_interface, std::min<std::uint32_t>(version, 5)));
            wl_seat_add_listener(self->m_seat, &seatListener, self);
        } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
            self->m_virtualKeyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
        } else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0
            && version >= ORG_KDE_KWIN_FAKE_INPUT_KEYBOARD_KEY_SINCE_VERSION) {
            // Only the name is kept; 0 stands for not offered.
            self->m_fakeInputName = name;
        } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
            self->m_dataControlVersion = std::min<std::uint32_t>(version, 2);
            self->m_dataControl = static_cast<zwlr_data_control_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, self->m_dataControlVersion));
        }
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) { }

    // Comes again whenever the seat gains or loses a device, so the keyboard is made once and
    // dropped with the capability. The last keymap stays in place meanwhile.
    static void capabilities(void* data, wl_seat* seat, std::uint32_t capabilities)
    {
        auto* self = static_cast<WaylandConnection*>(data);
        const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
        if (keyboard && !self->m_keyboard) {
            self->m_keyboard = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(self->m_keyboard, &keyboardListener, self);
        } else if (!keyboard && self->m_keyboard) {
            releaseKeyboard(self->m_keyboard);
            self->m_keyboard = nullptr;
        }
    }
    static void seatName(void*, wl_seat*, const char*) { }

    static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size)
    {
        auto* self = static_cast<WaylandConnection*>(data);
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
            self->setKeymap(fd, size);
        // The descriptor is ours with each keymap event, so it is closed for a format we don't
        // read too.
        close(fd);
    }
    // Only a client with a focused surface hears of focus, keys and
    // modifiers; we have none.
    static void enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) { }
    static void leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) { }
    static void key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) { }
    static void modifiers(
        void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)
    { }
    static void repeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) { }

    static constexpr wl_registry_listener registryListener {global, globalRemove};
    static constexpr wl_seat_listener seatListener {capabilities, seatName};
    static constexpr wl_keyboard_listener keyboardListener {keymap, enter, leave, key, modifiers, repeatInfo};
};

WaylandConnection::WaylandConnection(const std::string& name, QObject* parent)
    : QObject(parent)
{
    m_display = wl_display_connect(name.empty() ? nullptr : name.c_str());
    if (!m_display)
        return;
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &Listeners::registryListener, this);
    // The globals, then the seat's capabilities, then the keyboard's keymap.
    for (int round = 0; round < 3; ++round) {
        // A request made in a callback is answered in the next round: the seat bound in round one
        // reports its capabilities in round two.
        if (wl_display_roundtrip(m_display) < 0)
            break;
    }
    // Made after the roundtrips, during which no one can be connected to keymapChanged yet: a new
    // owner reads keymap() first.
    m_notifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(m_display), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
}

WaylandConnection::~WaylandConnection()
{
    // The notifier goes before the disconnect closes the socket it watches. Objects made on this
    // connection, such as a fake input, must be destroyed before it too.
    m_notifier.reset();
    if (!m_display)
        return;
    if (m_keyboard)
        releaseKeyboard(m_keyboard);
    if (m_virtualKeyboards)
        zwp_virtual_keyboard_manager_v1_destroy(m_virtualKeyboards);
    if (m_dataControl)
        zwlr_data_control_manager_v1_destroy(m_dataControl);
    if (m_seat && wl_seat_get_version(m_seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(m_seat);
    else if (m_seat)
        wl_seat_destroy(m_seat);
    wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

org_kde_kwin_fake_input* WaylandConnection::bindFakeInput()
{
    if (!m_display || m_fakeInputName == 0)
        return nullptr;
    return static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(m_registry, m_fakeInputName,
        &org_kde_kwin_fake_input_interface, ORG_KDE_KWIN_FAKE_INPUT_KEYBOARD_KEY_SINCE_VERSION));
}

bool WaylandConnection::flush()
{
    return m_display && wl_display_flush(m_display) >= 0;
}

bool WaylandConnection::roundtrip()
{
    return m_display && wl_display_roundtrip(m_display) >= 0;
}

void WaylandConnection::readEvents()
{
    // The socket has data: read it, then handle what it carried.
    if (wl_display_prepare_read(m_display) == 0) {
        // A successful prepare must be followed by a read. A broken socket stays readable, so the
        // notifier is switched off lest it fire without end.
        if (wl_display_read_events(m_display) < 0 && m_notifier)
            m_notifier->setEnabled(false);
    }
    wl_display_dispatch_pending(m_display);
    // Callbacks may have queued requests, such as the one for a new keyboard.
    wl_display_flush(m_display);
}

void WaylandConnection::setKeymap(int fd, std::uint32_t size)
{
    // The size comes from another process, so it is bounded before mapping; the limit is 4 MiB.
    if (size == 0 || size > WaylandKeymap::maxTextSize)
        return;
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED)
        return;
    auto keymap = WaylandKeymap::parse(std::string_view(static_cast<const char*>(mapped), size));
    munmap(mapped, size);
    // A text that doesn't parse leaves the old keymap in force, and a repeat of the same text
    // raises no signal.
    if (!keymap || (m_keymap && m_keymap->text() == keymap->text()))
        return;
    // Stored before the signal, so that slots calling keymap() see the new layout.
    m_keymap = std::move(keymap);
    Q_EMIT keymapChanged();
}

} // namespace zorvi
