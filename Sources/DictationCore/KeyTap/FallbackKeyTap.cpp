#include "KeyTap/FallbackKeyTap.h"

#include <algorithm>

namespace zorvi {

FallbackKeyTap::FallbackKeyTap(std::vector<KeyTapPort*> sources)
    : m_sources(std::move(sources))
{ }

bool FallbackKeyTap::start(TapMode mode, TapSink& sink)
{
    stop();
    for (KeyTapPort* source : m_sources) {
        if (source->permitted(mode) && source->start(mode, sink)) {
            m_running = source;
            return true;
        }
    }
    return false;
}

void FallbackKeyTap::stop()
{
    if (m_running)
        m_running->stop();
    m_running = nullptr;
}

bool FallbackKeyTap::permitted(TapMode mode) const
{
    if (m_running)
        return m_running->permitted(mode);
    return std::any_of(
        m_sources.begin(), m_sources.end(), [&](const KeyTapPort* source) { return source->permitted(mode); });
}

std::optional<HeldInput> FallbackKeyTap::held() const
{
    if (m_running)
        return m_running->held();
    for (const KeyTapPort* source : m_sources) {
        if (source->permitted(TapMode::listenOnly))
            return source->held();
    }
    return std::nullopt;
}

bool FallbackKeyTap::behind() const
{
    return m_running && m_running->behind();
}

std::optional<DesktopKeys> FallbackKeyTap::desktopKeys() const
{
    return m_running ? m_running->desktopKeys() : std::nullopt;
}

std::string_view FallbackKeyTap::name() const
{
    return m_running ? m_running->name() : "none";
}

} // namespace zorvi
