/*
 * Runs the insights and voice profile calls on the client and delivers their results through
 * completeOnMain.
 */
#include "Adapters/Service/InsightsAdapter.h"

#include "Adapters/Service/CompleteOnMain.h"
#include "Adapters/Service/ProfileClient.h"

namespace zorvi::app {

namespace {

// completeOnMain catches nothing, so a throw would skip the completion; here it becomes an empty
// answer instead. The client is taken by value so that the coroutine's frame keeps it alive across
// the await.
QCoro::Task<std::optional<InsightsResponse>> insightsOrNothing(std::shared_ptr<ProfileClient> client)
{
    try {
        co_return co_await client->insights();
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

InsightsAdapter::InsightsAdapter(std::shared_ptr<ProfileClient> client)
    : m_client(std::move(client))
{ }

void InsightsAdapter::insights(std::function<void(std::optional<InsightsResponse>)> completion)
{
    completeOnMain(m_client, insightsOrNothing(m_client), std::move(completion));
}

void InsightsAdapter::voiceProfile(
    const VoiceProfileRequest& request, std::function<void(VoiceProfileResult)> completion)
{
    completeOnMain(m_client, m_client->voiceProfile(request), std::move(completion));
}

} // namespace zorvi::app
