#pragma once

#include "Support/Diagnostics.h"

#include <memory>
#include <string>

namespace zorvi {

class Clipboard;
class InjectedKeys;
class SyntheticKeys;
class VirtualKeyboard;
class WaylandConnection;
class XTestKeyInjector;

// How this session lets us type into other applications, chosen once at
// start-up by what the desktop offers. On a native Wayland desktop whose
// compositor offers a virtual keyboard (wlroots desktops), keys go through it,
// so that native Wayland applications get them too; else through the X test
// extension (X11, or XWayland's X clients only). The clipboard goes through
// the compositor's data control where offered, else through X11. On X11
// nothing of Wayland is touched.
class TypingSession final {
public:
    // `waylandDisplay` names the compositor (empty: $WAYLAND_DISPLAY); `xDisplay` the X display.
    TypingSession(std::shared_ptr<InjectedKeys> injected, Diagnostics diagnostics,
        const std::string& waylandDisplay = {}, const std::string& xDisplay = {});
    ~TypingSession();
    TypingSession(const TypingSession&) = delete;
    TypingSession& operator=(const TypingSession&) = delete;

    Clipboard& clipboard() { return *m_clipboard; }
    std::shared_ptr<SyntheticKeys> keys() const { return m_keys; }
    // One Backspace, recorded as ours.
    bool backspace();
    // "wayland virtual keyboard" or "x11 xtest", and "wayland data control" or "x11 selection".
    const std::string& keysName() const { return m_keysName; }
    const std::string& clipboardName() const { return m_clipboardName; }

private:
    std::unique_ptr<WaylandConnection> m_wayland;
    std::unique_ptr<VirtualKeyboard> m_virtualKeyboard;
    std::unique_ptr<XTestKeyInjector> m_injector;
    std::unique_ptr<Clipboard> m_clipboard;
    std::shared_ptr<SyntheticKeys> m_keys;
    std::string m_keysName;
    std::string m_clipboardName;
};

} // namespace zorvi
