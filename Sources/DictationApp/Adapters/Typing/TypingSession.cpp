#include "Adapters/Typing/TypingSession.h"

#include "Adapters/Typing/InjectorKeys.h"
#include "Adapters/Typing/ReplaceableKeyboard.h"
#include "Adapters/Typing/VirtualKeyboardKeys.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "Platform/Session/GraphicalSession.h"
#include "Platform/Wayland/DataControlClipboard.h"
#include "Platform/Wayland/FakeInputKeyboard.h"
#include "Platform/Wayland/MutterClipboard.h"
#include "Platform/Wayland/RemoteDesktopKeyboard.h"
#include "Platform/Wayland/UinputKeyboard.h"
#include "Platform/Wayland/VirtualKeyboard.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/X11/XTestKeyInjector.h"
#include "Support/Defaults.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace zorvi {

TypingSession::TypingSession(std::shared_ptr<InjectedKeys> injected, Diagnostics diagnostics,
    const std::string& waylandDisplay, const std::string& xDisplay, std::shared_ptr<Defaults> defaults,
    const std::string& uinput)
    : m_diagnostics(diagnostics)
{
    const bool wayland = !waylandDisplay.empty() || app::GraphicalSession::nativeWayland();
    if (wayland) {
        m_wayland = std::make_unique<WaylandConnection>(waylandDisplay);
        chooseWaylandKeys(injected, diagnostics, defaults, uinput);
    }
    if (m_symbolKeyboard) {
        m_keys = std::make_shared<VirtualKeyboardKeys>(*m_symbolKeyboard);
    } else {
        m_injector = std::make_unique<XTestKeyInjector>(injected, xDisplay);
        m_keys = std::make_shared<InjectorKeys>(*m_injector);
        m_keysName = "x11 xtest";
    }
    if (m_wayland && m_wayland->connected() && m_wayland->dataControl()) {
        m_clipboard = std::make_unique<DataControlClipboard>(*m_wayland, diagnostics);
        m_clipboardName = "wayland data control";
    } else if (m_wayland && m_wayland->connected()) {
        // GNOME's compositor: its clipboard through a remote desktop session of its own.
        auto mutter = std::make_unique<MutterClipboard>();
        if (mutter->available()) {
            mutter->onEnded = [diagnostics](const QString& why) {
                diagnostics.log("typing: no clipboard through mutter's remote desktop until the next dictation: "
                    + why.toStdString());
            };
            m_mutterClipboard = mutter.get();
            m_clipboard = std::move(mutter);
            m_clipboardName = "mutter remote desktop";
        } else {
            diagnostics.log("typing: the Wayland desktop offers no data control, and no clipboard through its own "
                            "remote desktop: "
                + mutter->problem().toStdString());
        }
    }
    followRenewals();
    if (!m_clipboard) {
        m_clipboard = std::make_unique<SystemClipboard>();
        m_clipboardName = "x11 selection";
    }
    if (wayland && !m_symbolKeyboard)
        diagnostics.log("typing: the Wayland desktop offers no way to type into its own applications; keys reach X "
                        "applications only");
    if (wayland && m_clipboardName == "x11 selection")
        diagnostics.log("typing: the clipboard is XWayland's");
    diagnostics.log("typing: keys through " + m_keysName + ", clipboard through " + m_clipboardName);
}

namespace {

// GNOME's back end serves the portal's remote desktop here: the one it served
// last, or, where none was found (it ended before the session was made), the
// desktop's name, which the portal itself chooses its back ends by.
bool servedByGnome(const RemoteDesktopKeyboard& portal)
{
    if (portal.backEnds().contains(QStringLiteral("org.freedesktop.impl.portal.desktop.gnome")))
        return true;
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    return desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive);
}

// The user's layout as the compositor hands it to `connection` now.
KeymapSource keymapOf(WaylandConnection& connection)
{
    return [&connection]() -> const WaylandKeymap* {
        const std::optional<WaylandKeymap>& current = connection.keymap();
        return current ? &*current : nullptr;
    };
}

} // namespace

void TypingSession::chooseWaylandKeys(const std::shared_ptr<InjectedKeys>& injected, const Diagnostics& diagnostics,
    const std::shared_ptr<Defaults>& defaults, const std::string& uinput)
{
    m_injected = injected;
    m_uinput = uinput;
    const bool connected = m_wayland->connected();
    if (connected && m_wayland->virtualKeyboards()) {
        m_symbolKeyboard = std::make_unique<VirtualKeyboard>(*m_wayland, injected);
        m_keysName = "wayland virtual keyboard";
        return;
    }
    diagnostics.log(connected ? "typing: the compositor offers no virtual keyboard"
                              : "typing: the Wayland compositor cannot be reached");
    const QString token
        = defaults ? QString::fromStdString(defaults->string(restoreTokenKey).value_or(std::string())) : QString();
    auto portal = std::make_unique<RemoteDesktopKeyboard>(keymapOf(*m_wayland), token);
    portal->onRestoreToken = [defaults](const QString& fresh) {
        if (defaults)
            defaults->set(restoreTokenKey, fresh.toStdString());
    };
    portal->onAnswer = [this, diagnostics, keyboard = portal.get()] {
        diagnostics.log(keyboard->available()
                ? std::string("typing: the desktop allowed typing through its remote desktop")
                : "typing: no typing through the remote desktop: " + keyboard->problem().toStdString());
        // A portal that typed once in this run is asked again when its session ends.
        if (!keyboard->available() && m_remoteDesktop == keyboard && !keyboard->startedOnce())
            leavePortal(*keyboard);
    };
    const bool opened = portal->open();
    // A portal that offers a keyboard but made no session stays the way to
    // type where GNOME's back end may have ended as it began: the next
    // dictation asks again. Elsewhere another way is tried first.
    if (opened || (portal->offersKeyboard() && servedByGnome(*portal))) {
        diagnostics.log("typing: " + portal->problem().toStdString());
        keepPortal(std::move(portal));
        return;
    }
    diagnostics.log("typing: no remote desktop: " + portal->problem().toStdString());
    std::string name;
    if (auto other = otherKeyboard(name)) {
        m_symbolKeyboard = std::move(other);
        m_keysName = name;
        return;
    }
    if (portal->unansweredLast()) {
        // A portal busy at a start (a login) may answer later: as GNOME's, it
        // stays the way to type, and the next dictation asks it again.
        diagnostics.log("typing: the desktop portal is asked again at the next dictation");
        keepPortal(std::move(portal));
        return;
    }
    if (portal->offersKeyboard()) {
        // The desktop would let us type only through its portal, which made no session.
        diagnostics.log("typing: nothing else types here; typing stays refused until Zorvi starts again");
        m_refused = true;
        m_symbolKeyboard = std::move(portal);
        m_keysName = "portal remote desktop";
    }
}

void TypingSession::keepPortal(std::unique_ptr<RemoteDesktopKeyboard> portal)
{
    m_remoteDesktop = portal.get();
    auto replaceable = std::make_unique<ReplaceableKeyboard>(std::move(portal));
    m_replaceable = replaceable.get();
    m_symbolKeyboard = std::move(replaceable);
    m_keysName = "portal remote desktop";
}

std::unique_ptr<SymbolKeyboard> TypingSession::otherKeyboard(std::string& name)
{
    if (m_wayland->connected() && m_wayland->offersFakeInput()) {
        auto fake = std::make_unique<FakeInputKeyboard>(*m_wayland, m_injected);
        if (fake->available()) {
            name = "kde fake input";
            return fake;
        }
    }
    m_diagnostics.log("typing: the compositor offers no fake input (KDE's, to a program its desktop file grants it)");
    auto kernel = std::make_unique<UinputKeyboard>(m_injected, keymapOf(*m_wayland), m_uinput);
    if (kernel->available()) {
        name = "uinput keyboard";
        return kernel;
    }
    m_diagnostics.log("typing: no kernel keyboard: " + kernel->problem());
    return nullptr;
}

void TypingSession::leavePortal(RemoteDesktopKeyboard& portal)
{
    // GNOME's back end may end as it begins: the next dictation asks again, as for a session that ended.
    const bool gnome = servedByGnome(portal);
    if (gnome && !portal.refused())
        return;
    std::string name;
    std::unique_ptr<SymbolKeyboard> other = otherKeyboard(name);
    if (!other) {
        if (gnome)
            return;
        m_diagnostics.log("typing: nothing else types here; typing stays refused until Zorvi starts again");
        m_remoteDesktop = nullptr;
        m_refused = true;
        return;
    }
    m_diagnostics.log("typing: keys through " + name
        + " from now on, as the desktop's remote desktop gave none: " + portal.problem().toStdString());
    m_remoteDesktop = nullptr;
    m_keysName = name;
    // Called from within the portal's own answer: it is kept, idle, until the session ends.
    m_formerKeyboard = m_replaceable->replace(std::move(other));
}

TypingSession::~TypingSession()
{
    // The keys and the clipboard use the connection: they go first.
    m_keys.reset();
    m_clipboard.reset();
    m_symbolKeyboard.reset();
    m_formerKeyboard.reset();
    m_injector.reset();
    m_wayland.reset();
}

void TypingSession::followRenewals()
{
    const auto retried = [diagnostics = m_diagnostics](const std::string& what, std::optional<int> retryMs) {
        diagnostics.log(what
            + (retryMs ? "; asking again in " + std::to_string(*retryMs / 1000) + " s"
                       : std::string("; not asked again until the next dictation")));
    };
    if (m_remoteDesktop) {
        // Logged as chosen at start-up; from here on the app hears of every answer too.
        m_remoteDesktop->onAnswer = [this, first = m_remoteDesktop->onAnswer] {
            if (first)
                first();
            changed();
        };
        m_remoteDesktop->onRequestFailed = [this, retried](std::optional<int> retryMs) {
            retried("typing: the desktop did not make a remote desktop session: "
                    + m_remoteDesktop->problem().toStdString(),
                retryMs);
            changed();
        };
    }
    if (m_mutterClipboard) {
        m_mutterClipboard->onReopened = [this, retried](bool opened, std::optional<int> retryMs) {
            if (opened)
                m_diagnostics.log("typing: the clipboard goes through a new remote desktop session of mutter's");
            else
                retried(
                    "typing: mutter would not give its clipboard again: " + m_mutterClipboard->problem().toStdString(),
                    retryMs);
        };
    }
}

void TypingSession::changed() const
{
    if (onChanged)
        onChanged();
}

bool TypingSession::renew()
{
    bool asked = false;
    if (m_remoteDesktop && !m_remoteDesktop->holdsSession()) {
        asked = m_remoteDesktop->askAgain();
        m_diagnostics.log(asked
                ? std::string("typing: asked the desktop again to allow typing through its remote desktop")
                : "typing: could not ask the desktop again: " + m_remoteDesktop->problem().toStdString());
        changed();
    }
    if (m_mutterClipboard && !m_mutterClipboard->available() && m_mutterClipboard->reopen())
        m_diagnostics.log("typing: asked mutter again for its clipboard");
    return asked;
}

bool TypingSession::renewable() const
{
    return (m_remoteDesktop && !m_remoteDesktop->holdsSession())
        || (m_mutterClipboard && !m_mutterClipboard->available() && !m_mutterClipboard->reopening());
}

TypingGrant TypingSession::grant() const
{
    if (m_refused)
        return TypingGrant::refusedByDesktop;
    // GNOME's compositor holds our clipboard, or GNOME's back end served the last session.
    const bool gnome = m_remoteDesktop
        && (m_mutterClipboard
            || m_remoteDesktop->backEnds().contains(QStringLiteral("org.freedesktop.impl.portal.desktop.gnome")));
    if (!gnome)
        return TypingGrant::settings;
    // Its window is named while a request is out, or until one is made; not after one failed.
    if (!m_remoteDesktop->available() && !m_remoteDesktop->asking() && m_remoteDesktop->failedLast())
        return TypingGrant::gnomeSilent;
    if (!m_remoteDesktop->startedOnce())
        return TypingGrant::gnomeWindow;
    // After GNOME ended the typing it allowed, its window comes only once a dictation asks again.
    return m_remoteDesktop->holdsSession() ? TypingGrant::gnomeWindowAgain : TypingGrant::gnomeEnded;
}

bool TypingSession::backspace()
{
    if (m_symbolKeyboard)
        return static_cast<VirtualKeyboardKeys&>(*m_keys).backspace();
    return m_injector->backspace(1);
}

} // namespace zorvi
