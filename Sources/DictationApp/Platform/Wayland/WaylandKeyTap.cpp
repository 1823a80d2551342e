/*
 * Serves one key tap from three sources by handing each call to a fallback list, which tries the
 * portal, the input devices and X11 in that order.
 */
#include "Platform/Wayland/WaylandKeyTap.h"

#include "Platform/KeyTap/EvdevKeyTap.h"
#include "Platform/KeyTap/PortalKeyTap.h"
#include "Platform/KeyTap/X11KeyTap.h"

#include <utility>

namespace zorvi {

// The list holds plain pointers to the taps, so it must stay declared after them: it is then built
// last and destroyed first.
WaylandKeyTap::WaylandKeyTap(Lang lang, Diagnostics diagnostics)
    : m_portal(std::make_unique<PortalKeyTap>(lang, std::move(diagnostics)))
    , m_evdev(std::make_unique<EvdevKeyTap>())
    , m_x11(std::make_unique<X11KeyTap>())
    , m_sources({m_portal.get(), m_evdev.get(), m_x11.get()})
{ }

WaylandKeyTap::~WaylandKeyTap()
{
    // Stops the running source while all three taps still exist.
    m_sources.stop();
}

bool WaylandKeyTap::start(TapMode mode, TapSink& sink)
{
    return m_sources.start(mode, sink);
}

void WaylandKeyTap::stop()
{
    m_sources.stop();
}

bool WaylandKeyTap::permitted(TapMode mode) const
{
    return m_sources.permitted(mode);
}

std::optional<HeldInput> WaylandKeyTap::held() const
{
    return m_sources.held();
}

bool WaylandKeyTap::behind() const
{
    return m_sources.behind();
}

std::optional<DesktopKeys> WaylandKeyTap::desktopKeys() const
{
    return m_sources.desktopKeys();
}

bool WaylandKeyTap::waiting() const
{
    return m_sources.waiting();
}

std::string_view WaylandKeyTap::name() const
{
    const std::string_view running = m_sources.name();
    // Compared with the X11 tap's own name, so a rename there needs no change here.
    return running == m_x11->name() ? std::string_view("xwayland") : running;
}

} // namespace zorvi
