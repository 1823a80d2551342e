#include "Adapters/Typing/TypingSession.h"

#include "Adapters/Typing/InjectorKeys.h"
#include "Adapters/Typing/VirtualKeyboardKeys.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "Platform/Session/GraphicalSession.h"
#include "Platform/Wayland/DataControlClipboard.h"
#include "Platform/Wayland/VirtualKeyboard.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/X11/XTestKeyInjector.h"

#include <cstdlib>

namespace zorvi {

TypingSession::TypingSession(std::shared_ptr<InjectedKeys> injected, Diagnostics diagnostics,
    const std::string& waylandDisplay, const std::string& xDisplay)
{
    const bool wayland = !waylandDisplay.empty() || app::GraphicalSession::nativeWayland();
    if (wayland)
        m_wayland = std::make_unique<WaylandConnection>(waylandDisplay);
    if (m_wayland && m_wayland->connected() && m_wayland->virtualKeyboards()) {
        m_virtualKeyboard = std::make_unique<VirtualKeyboard>(*m_wayland, injected);
        m_keys = std::make_shared<VirtualKeyboardKeys>(*m_virtualKeyboard);
        m_keysName = "wayland virtual keyboard";
    } else {
        m_injector = std::make_unique<XTestKeyInjector>(injected, xDisplay);
        m_keys = std::make_shared<InjectorKeys>(*m_injector);
        m_keysName = "x11 xtest";
    }
    if (m_wayland && m_wayland->connected() && m_wayland->dataControl()) {
        m_clipboard = std::make_unique<DataControlClipboard>(*m_wayland);
        m_clipboardName = "wayland data control";
    } else {
        m_clipboard = std::make_unique<SystemClipboard>();
        m_clipboardName = "x11 selection";
    }
    if (wayland && !m_virtualKeyboard)
        diagnostics.log("typing: the Wayland desktop offers no virtual keyboard; keys reach X applications only");
    diagnostics.log("typing: keys through " + m_keysName + ", clipboard through " + m_clipboardName);
}

TypingSession::~TypingSession()
{
    // The keys and the clipboard use the connection: they go first.
    m_keys.reset();
    m_clipboard.reset();
    m_virtualKeyboard.reset();
    m_injector.reset();
    m_wayland.reset();
}

bool TypingSession::backspace()
{
    if (m_virtualKeyboard)
        return static_cast<VirtualKeyboardKeys&>(*m_keys).backspace();
    return m_injector->backspace(1);
}

} // namespace zorvi
