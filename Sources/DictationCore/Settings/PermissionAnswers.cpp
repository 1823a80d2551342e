#include "Settings/PermissionAnswers.h"

#include "Settings/PermissionProbePort.h"

namespace zorvi {

PermissionAnswers::PermissionAnswers(std::shared_ptr<const PermissionProbePort> probe, Now now)
    : m_probe(std::move(probe))
    , m_now(std::move(now))
{ }

bool PermissionAnswers::granted(Permission permission)
{
    if (m_probe->followsTheDesktop(permission))
        return m_probe->granted(permission);
    // A refusal is asked again at once: it costs a wait, but only when the
    // dictation would not start anyway, and a permission just granted counts.
    if (const auto known = m_answers.find(permission); known != m_answers.end() && known->second)
        return true;
    if (m_answers.empty())
        m_askedAt = m_now();
    return m_answers[permission] = m_probe->granted(permission);
}

void PermissionAnswers::refreshIfStale()
{
    const TimePoint now = m_now();
    if (m_answers.empty() || now - m_askedAt < maxAge)
        return;
    m_askedAt = now;
    for (auto& [permission, answer] : m_answers)
        answer = m_probe->granted(permission);
}

} // namespace zorvi
