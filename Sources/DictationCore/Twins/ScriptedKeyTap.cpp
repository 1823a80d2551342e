/*
 * Stands in for a key source by passing hand-fed events straight to the sink that a successful
 * start stored. While no sink is held, events reach nobody, though desktop keys and permissions
 * still change. The sink stays attached after a loss or a refusal, until the tap is stopped.
 */
#include "Twins/ScriptedKeyTap.h"

namespace zorvi {

bool ScriptedKeyTap::start(TapMode mode, TapSink& sink)
{
    if (!m_openable)
        return false;
    m_sink = &sink;
    m_mode = mode;
    return true;
}

bool ScriptedKeyTap::permitted(TapMode mode) const
{
    return mode == TapMode::active ? m_activePermitted.load() : m_listenPermitted.load();
}

std::optional<Swallow> ScriptedKeyTap::feed(const TapInput& input)
{
    if (!m_sink)
        return std::nullopt;
    return m_sink->handle(input);
}

void ScriptedKeyTap::loseSource()
{
    if (m_sink)
        m_sink->sourceLost();
}

void ScriptedKeyTap::activate(ShortcutAction action, ShortcutPhase phase)
{
    if (m_sink)
        m_sink->activated(action, phase, std::nullopt);
}

void ScriptedKeyTap::changeDesktopKeys(const DesktopKeys& keys)
{
    m_desktopKeys = keys;
    if (m_sink)
        m_sink->desktopKeysChanged(keys);
}

void ScriptedKeyTap::beSlow()
{
    if (m_sink && m_waits)
        m_sink->sourceSlow();
}

void ScriptedKeyTap::answer()
{
    if (!m_sink || !m_waits)
        return;
    // Cleared before the call, so a sink that asks `waiting()` from inside it already hears false.
    m_waits = false;
    m_sink->sourceAnswered();
}

void ScriptedKeyTap::refuse()
{
    // Permissions go first, so a sink that asks `permitted()` while handling the loss sees the
    // refusal.
    m_waits = false;
    m_listenPermitted = false;
    m_activePermitted = false;
    loseSource();
}

void ScriptedKeyTap::setPermitted(TapMode mode, bool permitted)
{
    (mode == TapMode::active ? m_activePermitted : m_listenPermitted) = permitted;
}

} // namespace zorvi
