#pragma once

#include "Insights/InsightsResponse.h"
#include "Milestones/MilestoneClaim.h"
#include "Support/AliveGuard.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace zorvi {

class NoticeAllowing;

// Turns a milestone that the service reports into one celebratory notice: it
// asks the notice queue whether the notice would show now, claims the
// milestone with the service, and offers the notice only when the claim is
// granted. The service grants a milestone once, so the notice appears once,
// across restarts too. Main thread only.
class MilestoneAnnouncer final {
public:
    MilestoneAnnouncer(std::shared_ptr<NoticeAllowing> notices, MilestoneClaim::Claim claim);

    // After each insights refresh that brought the account's record. A report
    // that arrives while a claim is under way is dropped, not queued.
    void arrived(const std::optional<InsightsResponse>& response);
    // Forgets the claim under way; its answer, when it comes, does nothing.
    void signedOut();

    bool isClaiming() const { return m_inFlight.has_value(); }

private:
    const std::shared_ptr<NoticeAllowing> m_notices;
    const MilestoneClaim::Claim m_claim;
    std::int64_t m_session {0};
    std::optional<Milestone> m_inFlight {};
    AliveGuard m_alive {};
};

} // namespace zorvi
