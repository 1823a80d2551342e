#include "InsightsPage/MilestoneAnnouncer.h"

#include "Notices/NoticeAllowing.h"

namespace zorvi {

MilestoneAnnouncer::MilestoneAnnouncer(std::shared_ptr<NoticeAllowing> notices, MilestoneClaim::Claim claim)
    : m_notices(std::move(notices))
    , m_claim(std::move(claim))
{ }

void MilestoneAnnouncer::arrived(const std::optional<InsightsResponse>& response)
{
    if (!response || !response->milestone || m_inFlight)
        return;
    const Notice notice = Notice::milestone(*response->milestone, response->last30Words);
    // A notice that would not show now is not claimed, so the service keeps it for a later arrival.
    if (!m_notices->allows(notice, NoticePolicy::milestone))
        return;
    m_inFlight = *response->milestone;
    const std::int64_t session = m_session;
    m_claim(*response->milestone, m_alive.weakly([this, session, notice](std::optional<bool> granted) {
        if (session != m_session)
            return;
        m_inFlight.reset();
        if (granted == true)
            m_notices->offer(notice, NoticePolicy::milestone);
    }));
}

void MilestoneAnnouncer::signedOut()
{
    ++m_session;
    m_inFlight.reset();
}

} // namespace zorvi
