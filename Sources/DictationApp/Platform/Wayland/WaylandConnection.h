#pragma once

#include "Platform/Wayland/WaylandKeymap.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;
struct wl_display;
struct wl_keyboard;
struct wl_registry;
struct wl_seat;
struct org_kde_kwin_fake_input;
struct zwlr_data_control_manager_v1;
struct zwp_virtual_keyboard_manager_v1;

namespace zorvi {

// Our own client connection to the Wayland compositor of the session (beside
// the X11 one Qt's windows use under XWayland), with what the native Wayland
// adapters need of it: the first seat, the keyboard layout the seat's clients
// are given now, and the globals that let a client without a focused window
// type (the virtual keyboard, KDE's fake input) and use the clipboard (data control). Its
// events are read on the main thread's event loop.
class WaylandConnection final : public QObject {
    Q_OBJECT
public:
    // Connects to the compositor named `name`, or to $WAYLAND_DISPLAY when
    // empty; not connected outside a Wayland session.
    explicit WaylandConnection(const std::string& name = {}, QObject* parent = nullptr);
    ~WaylandConnection() override;
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    bool connected() const { return m_display != nullptr; }
    wl_display* display() const { return m_display; }
    wl_seat* seat() const { return m_seat; }
    // Offered by wlroots desktops (sway and others); nullptr where not.
    zwp_virtual_keyboard_manager_v1* virtualKeyboards() const { return m_virtualKeyboards; }
    zwlr_data_control_manager_v1* dataControl() const { return m_dataControl; }
    std::uint32_t dataControlVersion() const { return m_dataControlVersion; }
    // KDE's fake input with keyboard keys: KWin offers it only to a program
    // an installed desktop file grants it. Bound on request, not at once:
    // KWin makes an input device for every client that binds it.
    bool offersFakeInput() const { return m_fakeInputName != 0; }
    // A fake input of our own (the caller destroys it); nullptr where not offered.
    org_kde_kwin_fake_input* bindFakeInput();

    // The layout the compositor gives its clients now (nothing before the
    // seat has a keyboard).
    const std::optional<WaylandKeymap>& keymap() const { return m_keymap; }

    // Sends what was asked so far; false once the connection broke.
    bool flush();
    // Waits until the compositor handled every request so far and its
    // answers were dispatched; false once the connection broke.
    bool roundtrip();

Q_SIGNALS:
    void keymapChanged();

private:
    struct Listeners;
    void readEvents();
    void setKeymap(int fd, std::uint32_t size);

    wl_display* m_display {nullptr};
    wl_registry* m_registry {nullptr};
    wl_seat* m_seat {nullptr};
    wl_keyboard* m_keyboard {nullptr};
    zwp_virtual_keyboard_manager_v1* m_virtualKeyboards {nullptr};
    zwlr_data_control_manager_v1* m_dataControl {nullptr};
    std::uint32_t m_dataControlVersion {0};
    std::uint32_t m_fakeInputName {0};
    std::optional<WaylandKeymap> m_keymap {};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace zorvi
