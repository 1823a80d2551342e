/*
 * Forwards each delivered dictation to the insights page model, and does nothing once that model
 * is gone.
 */
#include "Shell/UsageToInsights.h"

#include "InsightsPage/InsightsPageModel.h"

namespace zorvi::app {

UsageToInsights::UsageToInsights(std::weak_ptr<InsightsPageModel> insights)
    : m_insights(std::move(insights))
{ }

void UsageToInsights::noteUsage(const DeliveredDictation&)
{
    if (const auto insights = m_insights.lock())
        insights->dictationFinished();
}

} // namespace zorvi::app
