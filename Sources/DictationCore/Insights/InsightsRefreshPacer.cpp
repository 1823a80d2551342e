#include "Insights/InsightsRefreshPacer.h"

namespace zorvi {

InsightsRefreshPacer::Decision InsightsRefreshPacer::dictationFinished(TimePoint now, bool pageShowing)
{
    if (pageShowing)
        return Now {};
    // A scheduled refresh whose moment has passed was lost (its timer never
    // ran it): waiting on it would keep the figures stale for good.
    if (dueAt)
        return now >= *dueAt ? Decision(Now {}) : Decision(AlreadyDue {});
    const auto gap = std::chrono::duration_cast<TimePoint::duration>(afterDictationGap);
    if (!lastRefreshAt || now >= *lastRefreshAt + gap)
        return Now {};
    dueAt = *lastRefreshAt + gap;
    return At {*dueAt};
}

void InsightsRefreshPacer::refreshed(TimePoint now)
{
    lastRefreshAt = now;
    dueAt.reset();
}

void InsightsRefreshPacer::reset()
{
    lastRefreshAt.reset();
    dueAt.reset();
}

} // namespace zorvi
