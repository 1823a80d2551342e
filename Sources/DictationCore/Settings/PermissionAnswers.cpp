#include "Settings/PermissionAnswers.h"

#include "Settings/PermissionProbePort.h"

namespace zorvi {

PermissionAnswers::PermissionAnswers(std::shared_ptr<const PermissionProbePort> probe, Now now)
    : m_probe(std::move(probe))
    , m_now(std::move(now))
{ }

bool PermissionAnswers::granted(Permission permission)
{
    if (const auto known = m_answers.find(permission); known != m_answers.end())
        return known->second;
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
