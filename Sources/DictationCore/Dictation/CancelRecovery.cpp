/*
 * Decides whether a cancelled recording goes into the history and which answer the user sees. A
 * cancel with audio passes through `keep`, which remembers the saved entry; `undoTarget` looks
 * that entry up later. Whenever nothing is kept, the remembered entry is cleared, so undo cannot
 * reach back to an older cancel.
 */
#include "Dictation/CancelRecovery.h"

#include "Indicator/IndicatorPort.h"
#include "Indicator/IndicatorState.h"
#include "Notices/NoticePort.h"
#include "Ports/HistoryPort.h"

#include <cmath>

namespace zorvi {

CancelRecovery::CancelRecovery(std::shared_ptr<HistoryPort> history, std::shared_ptr<NoticePort> notices,
    std::shared_ptr<IndicatorPort> indicator, std::function<bool()> localStorageNever)
    : m_history(std::move(history))
    , m_notices(std::move(notices))
    , m_indicator(std::move(indicator))
    , m_localStorageNever(std::move(localStorageNever))
{ }

bool CancelRecovery::keeps(double duration, bool localStorageNever)
{
    // The bound is inclusive: 0.5 s is kept, 0.49 s is not.
    return duration >= minSavedDuration.count() && !localStorageNever;
}

bool CancelRecovery::keep(const std::vector<Bytes>& recording, double duration, const AppContext& context,
    const std::optional<std::string>& retryOf)
{
    const bool never = m_localStorageNever && m_localStorageNever();
    if (context.practice || !keeps(duration, never)) {
        m_lastKept.reset();
        return false;
    }
    // Seconds become whole milliseconds, rounded: 1.2346 s is saved as 1235. A save that gives
    // nothing also replaces the entry remembered before.
    m_lastKept
        = m_history->saveCancelled(SavedRecording {recording, std::llround(duration * 1000.0), context, retryOf});
    return m_lastKept.has_value();
}

void CancelRecovery::userCancelled(const std::vector<Bytes>& recording, double duration, CancelledBy by,
    const AppContext& context, const std::optional<std::string>& retryOf, CancelReply reply)
{
    if (!keep(recording, duration, context, retryOf)) {
        if (reply == CancelReply::shown && by == CancelledBy::escape)
            m_indicator->show(IndicatorState::notice(NoticeKind::cancelled));
        return;
    }
    if (reply == CancelReply::shown)
        offerRecovery();
}

void CancelRecovery::answerCancelled()
{
    m_lastKept.reset();
    offerRecovery();
}

void CancelRecovery::offerRecovery()
{
    // When the offer is not taken, the indicator answers instead, so the user sees something
    // either way.
    if (m_notices->offer(NoticeKind::recoverCancelled, NoticePolicy::recoverCancelled))
        return;
    m_indicator->show(IndicatorState::notice(NoticeKind::transcriptCancelled));
}

std::optional<RetryTarget> CancelRecovery::undoTarget() const
{
    if (!m_lastKept)
        return std::nullopt;
    return m_history->recovery(*m_lastKept);
}

std::optional<std::string> CancelRecovery::latestText() const
{
    return m_history->latest().text;
}

} // namespace zorvi
