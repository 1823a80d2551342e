#pragma once

#include "Onboarding/PermissionSetup.h"
#include "Support/Diagnostics.h"

#include <functional>
#include <memory>
#include <string>

namespace zorvi {

class Clipboard;
class Defaults;
class InjectedKeys;
class MutterClipboard;
class RemoteDesktopKeyboard;
class ReplaceableKeyboard;
class SymbolKeyboard;
class SyntheticKeys;
class WaylandConnection;
class XTestKeyInjector;

// How this session lets us type into other applications, chosen once at
// start-up by what the desktop offers. On a native Wayland desktop keys go,
// so that native Wayland applications get them too, through the first of:
// the compositor's virtual keyboard (wlroots desktops; nothing to allow), the
// desktop portal's remote desktop (KDE Plasma, GNOME; the desktop may ask the
// user), KDE's fake input (KWin, where our installed desktop file grants it),
// a kernel keyboard through /dev/uinput (where the user may write it). A
// portal whose first session is refused, or fails other than by GNOME's back
// end ending as it began, gives way to the next of these that works, then or
// later; where none does, typing stays refused until the next start, unless
// the portal only did not answer in time (a busy start): it is asked again.
// Else, and on X11, through the X test extension (under Wayland XWayland's X
// clients only). The clipboard goes through the compositor's data control
// where offered, else through mutter's own remote desktop session (GNOME),
// else through X11. On X11 nothing of Wayland is touched. What the desktop
// ends on its own (GNOME's remote desktop when its portal's back end goes,
// mutter's clipboard session) is asked for again by `renew`.
class TypingSession final {
public:
    // Where the remote desktop's restore token is kept.
    static constexpr std::string_view restoreTokenKey = "typing.remoteDesktopToken";

    // `waylandDisplay` names the compositor (empty: $WAYLAND_DISPLAY); `xDisplay` the X display;
    // `defaults` (may be null) keeps the remote desktop's restore token; `uinput` is the kernel's device.
    TypingSession(std::shared_ptr<InjectedKeys> injected, Diagnostics diagnostics,
        const std::string& waylandDisplay = {}, const std::string& xDisplay = {},
        std::shared_ptr<Defaults> defaults = nullptr, const std::string& uinput = "/dev/uinput");
    ~TypingSession();
    TypingSession(const TypingSession&) = delete;
    TypingSession& operator=(const TypingSession&) = delete;

    Clipboard& clipboard() { return *m_clipboard; }
    std::shared_ptr<SyntheticKeys> keys() const { return m_keys; }
    // One Backspace, recorded as ours.
    bool backspace();
    // Asks the desktop again for what it ended or refused: a new remote
    // desktop session (GNOME shows its window again, or takes the restore
    // token) and a new clipboard session of mutter's. Nothing while they
    // last or are being asked for, or a retry of a request that failed waits.
    // As a dictation meets them. Returns at once: the answers come on the
    // event loop. Whether the desktop was asked again for typing.
    bool renew();
    // Whether `renew` has anything to ask for now.
    bool renewable() const;
    // Who lets us type here: GNOME's window where its portal's remote desktop
    // types, and then how its asking stands; the desktop itself where it refused and nothing else types.
    TypingGrant grant() const;
    // What `grant` or whether keys can be sent may have changed.
    std::function<void()> onChanged;
    // "wayland virtual keyboard", "portal remote desktop", "kde fake input",
    // "uinput keyboard" or "x11 xtest", and "wayland data control", "mutter remote desktop" or "x11 selection".
    const std::string& keysName() const { return m_keysName; }
    const std::string& clipboardName() const { return m_clipboardName; }

private:
    // Logs what the desktop answered the renewals, and tells `onChanged`.
    void followRenewals();
    void changed() const;
    void chooseWaylandKeys(const std::shared_ptr<InjectedKeys>& injected, const Diagnostics& diagnostics,
        const std::shared_ptr<Defaults>& defaults, const std::string& uinput);
    // The portal types, or is asked again as a dictation meets it (`renew`).
    void keepPortal(std::unique_ptr<RemoteDesktopKeyboard> portal);
    // KDE's fake input, else the kernel's keyboard, named in `name`; null where neither types here.
    std::unique_ptr<SymbolKeyboard> otherKeyboard(std::string& name);
    // The portal in use answered its first start without a session: another
    // way takes its place where one works; else, but on GNOME, typing stays refused.
    void leavePortal(RemoteDesktopKeyboard& portal);

    std::unique_ptr<WaylandConnection> m_wayland;
    std::unique_ptr<SymbolKeyboard> m_symbolKeyboard;
    // The keyboard above where a portal's may give way to another; else null.
    ReplaceableKeyboard* m_replaceable {nullptr};
    // The portal that gave way to another keyboard.
    std::unique_ptr<SymbolKeyboard> m_formerKeyboard;
    std::shared_ptr<InjectedKeys> m_injected;
    std::string m_uinput;
    // The desktop refused typing, or its portal made no session, and nothing else types.
    bool m_refused {false};
    // The keyboard or the clipboard above where they are these kinds; else null.
    RemoteDesktopKeyboard* m_remoteDesktop {nullptr};
    MutterClipboard* m_mutterClipboard {nullptr};
    Diagnostics m_diagnostics;
    std::unique_ptr<XTestKeyInjector> m_injector;
    std::unique_ptr<Clipboard> m_clipboard;
    std::shared_ptr<SyntheticKeys> m_keys;
    std::string m_keysName;
    std::string m_clipboardName;
};

} // namespace zorvi
