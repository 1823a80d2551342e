#include "Settings/SignOutGate.h"

namespace zorvi {

SignOutGate::SignOutGate(Action signOut, CurrentEpoch currentEpoch, FinishDeletion finishDeletion, Action afterDeleted)
    : m_signOut(std::move(signOut))
    , m_currentEpoch(std::move(currentEpoch))
    , m_finishDeletion(std::move(finishDeletion))
    , m_afterDeleted(std::move(afterDeleted))
{ }

void SignOutGate::accountDeleted(bool confirmed, std::optional<int> epoch)
{
    if (epoch && *epoch != m_currentEpoch())
        return;
    if (m_isHolding) {
        m_heldSignOut = true;
        return;
    }
    if (m_finishing)
        return;

    const int current = m_currentEpoch();
    if (m_finishDeletion && confirmed && (!epoch || *epoch == current)) {
        m_finishing = true;
        m_finishDeletion(current, m_alive.weakly([this, current](bool ok) {
            m_finishing = false;
            if (m_currentEpoch() != current || m_isHolding)
                return;
            if (ok && m_afterDeleted)
                m_afterDeleted();
            m_signOut();
        }));
        return;
    }
    m_signOut();
}

void SignOutGate::hold()
{
    m_isHolding = true;
}

bool SignOutGate::end()
{
    const bool held = m_heldSignOut;
    m_isHolding = false;
    m_heldSignOut = false;
    return held;
}

} // namespace zorvi
