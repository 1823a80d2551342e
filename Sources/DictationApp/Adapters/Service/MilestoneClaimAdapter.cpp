/*
 * Passes a milestone claim to the shared profile client and hands the awaited answer, which may be
 * empty, to the caller's completion by way of completeOnMain.
 */
#include "Adapters/Service/MilestoneClaimAdapter.h"

#include "Adapters/Service/CompleteOnMain.h"
#include "Adapters/Service/ProfileClient.h"

namespace zorvi::app {

MilestoneClaimAdapter::MilestoneClaimAdapter(std::shared_ptr<ProfileClient> client)
    : m_client(std::move(client))
{ }

void MilestoneClaimAdapter::claim(const Milestone& milestone, std::function<void(std::optional<bool>)> completion)
{
    completeOnMain(m_client, m_client->claimMilestone(milestone), std::move(completion));
}

} // namespace zorvi::app
