#pragma once

#include "Interface/Lang.h"
#include "KeyTap/FallbackKeyTap.h"
#include "KeyTap/KeyTapPort.h"
#include "Support/Diagnostics.h"

#include <memory>

namespace zorvi {

class EvdevKeyTap;
class PortalKeyTap;
class X11KeyTap;

// The talk key on a native Wayland desktop, from the first source that
// starts: the desktop portal's global shortcuts (KDE), the input devices
// (for a user who may read them), and last XWayland's display, which hears
// keys only while an X application has the focus. While the portal has not
// answered past its bound, the next of these serves. It is then named
// "xwayland", which the permissions window explains. Main thread.
class WaylandKeyTap final : public KeyTapPort {
public:
    explicit WaylandKeyTap(Lang lang, Diagnostics diagnostics = Diagnostics::standardError());
    ~WaylandKeyTap() override;

    bool start(TapMode mode, TapSink& sink) override;
    void stop() override;
    bool permitted(TapMode mode) const override;
    std::optional<HeldInput> held() const override;
    bool behind() const override;
    std::string_view name() const override;
    std::optional<DesktopKeys> desktopKeys() const override;
    bool waiting() const override;

private:
    std::unique_ptr<PortalKeyTap> m_portal;
    std::unique_ptr<EvdevKeyTap> m_evdev;
    std::unique_ptr<X11KeyTap> m_x11;
    FallbackKeyTap m_sources;
};

} // namespace zorvi
