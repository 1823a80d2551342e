/*
 * Puts each offered notice through the queue and shows on the indicator the ones the queue
 * presents. The constructor ties the queue's present callback to the indicator, and every offer
 * then clears whatever the queue holds as current.
 */
#include "Shell/IndicatorNotices.h"

#include "Indicator/IndicatorPort.h"
#include "Indicator/IndicatorState.h"
#include "Notices/NoticeCategory.h"
#include "Notices/UserDefaultsNoticeCountersStore.h"
#include "Support/Defaults.h"

namespace zorvi::app {

IndicatorNotices::IndicatorNotices(
    std::shared_ptr<Defaults> defaults, std::shared_ptr<IndicatorPort> indicator, Now now)
    : m_indicator(std::move(indicator))
    , m_queue(
          std::make_shared<UserDefaultsNoticeCountersStore>(defaults), std::move(now),
          // The system's zone, read anew for every local day.
          [] { return std::string(); }, [defaults](NoticeCategory category) { return isEnabled(category, *defaults); },
          [] { return true; })
{
    m_queue.setOnPresent([this](const Notice& notice) { m_indicator->show(IndicatorState::notice(notice)); });
}

bool IndicatorNotices::offer(const Notice& notice, const NoticePolicy& policy)
{
    const bool accepted = m_queue.offer(notice, policy);
    presentWaiting();
    return accepted;
}

void IndicatorNotices::withdraw(const Notice& notice)
{
    m_queue.withdraw(notice);
}

void IndicatorNotices::presentWaiting()
{
    // Dismissing one notice can bring up the next waiting one, so this repeats until none is
    // current; a notice left current would keep its place in the queue.
    while (m_queue.current())
        m_queue.dismissed();
}

} // namespace zorvi::app
