/*
 * Tells the insights page model that a dictation has finished, and does nothing once that model is
 * gone.
 */
#include "Shell/InsightsUsage.h"

#include "InsightsPage/InsightsPageModel.h"

namespace zorvi::app {

InsightsUsage::InsightsUsage(std::weak_ptr<InsightsPageModel> insights)
    : m_insights(std::move(insights))
{ }

void InsightsUsage::noteUsage(const DeliveredDictation&)
{
    if (const auto insights = m_insights.lock())
        insights->dictationFinished();
}

} // namespace zorvi::app
