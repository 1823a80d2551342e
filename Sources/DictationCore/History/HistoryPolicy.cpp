/*
 * Derives what may be done with an entry from its status, recording and date, with the current
 * time passed in. canSendAgain picks a rule by status, and both rules rest on audioAvailable.
 */
#include "History/HistoryPolicy.h"

#include "History/HistoryEntry.h"

namespace zorvi::HistoryPolicy {

namespace {

TimePoint before(TimePoint now, Seconds span)
{
    // The span counts in floating point, which does not convert implicitly to the clock's integer
    // ticks.
    return now - std::chrono::duration_cast<TimePoint::duration>(span);
}

} // namespace

bool audioAvailable(const HistoryEntry& entry, TimePoint now)
{
    // Compared with the cutoff rather than as an age: an entry dated centuries
    // ago would overflow the nanosecond difference.
    return entry.audioFile && entry.createdAt >= audioCutoff(now);
}

bool canRetry(const HistoryEntry& entry, TimePoint now)
{
    // Exactly 5000 ms qualifies, 4999 does not.
    return audioAvailable(entry, now) && entry.durationMs >= minRetryMs;
}

bool canRecover(const HistoryEntry& entry, TimePoint now)
{
    return entry.status == HistoryStatus::cancelled && audioAvailable(entry, now);
}

bool canSendAgain(const HistoryEntry& entry, TimePoint now)
{
    switch (entry.status) {
    case HistoryStatus::done:
        return false;
    case HistoryStatus::cancelled:
        return canRecover(entry, now);
    case HistoryStatus::failed:
        return canRetry(entry, now);
    }
    // Reached only by a value outside the three cases.
    return false;
}

TimePoint audioCutoff(TimePoint now)
{
    return before(now, audioRetention);
}

TimePoint dayCutoff(TimePoint now)
{
    return before(now, dayRetention);
}

} // namespace zorvi::HistoryPolicy
