#pragma once

#include "Notices/NoticeAllowing.h"
#include "Notices/NoticeQueue.h"
#include "Support/Clock.h"

#include <memory>

namespace zorvi {
class Defaults;
class IndicatorPort;
} // namespace zorvi

namespace zorvi::app {

// The notice queue in front of the indicator until the indicator panel
// exists: offers pass the real queue with its caps and counters (kept in the
// preferences), and a notice it presents goes to the indicator and leaves it
// at once, since the stand-in keeps nothing on screen. Main thread only.
class IndicatorNotices final : public NoticeAllowing {
public:
    IndicatorNotices(std::shared_ptr<Defaults> defaults, std::shared_ptr<IndicatorPort> indicator, Now now);

    bool offer(const Notice& notice, const NoticePolicy& policy) override;
    void withdraw(const Notice& notice) override;
    bool allows(const Notice& notice, const NoticePolicy& policy) override { return m_queue.allows(notice, policy); }
    // Drops the waiting celebrations of an account that left; true when one is on screen.
    bool withdrawMilestones() { return m_queue.withdrawMilestones(); }

private:
    void presentWaiting();

    std::shared_ptr<IndicatorPort> m_indicator;
    NoticeQueue m_queue;
};

} // namespace zorvi::app
