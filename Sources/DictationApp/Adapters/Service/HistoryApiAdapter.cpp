/*
 * Maps each history call to one ProfileClient task and passes its result to the completion through
 * completeOnMain. The coroutine holds a share of m_client until the result is queued and never
 * refers to the adapter, so destroying the adapter does not cancel a call. Calls that also return
 * data go through unpacked() first, because completeOnMain delivers a single value.
 */
#include "Adapters/Service/HistoryApiAdapter.h"

#include "Adapters/Service/CompleteOnMain.h"
#include "Adapters/Service/ProfileClient.h"

namespace zorvi::app {

namespace {

// The pair the client answers, handed on as the two arguments of the completion.
template <typename T>
std::function<void(std::pair<HistoryApiResult, std::optional<T>>)> unpacked(
    std::function<void(HistoryApiResult, std::optional<T>)> completion)
{
    // The completion is moved into the wrapper, so it lives as long as the pending call. The
    // optional is moved on rather than copied, which matters for a recording's bytes.
    return [completion = std::move(completion)](std::pair<HistoryApiResult, std::optional<T>> answer) {
        completion(answer.first, std::move(answer.second));
    };
}

} // namespace

HistoryApiAdapter::HistoryApiAdapter(std::shared_ptr<ProfileClient> client)
    : m_client(std::move(client))
{ }

void HistoryApiAdapter::uploadAudio(const std::string& serverId, const Bytes& m4a, Completion completion)
{
    completeOnMain(m_client, m_client->uploadHistoryAudio(serverId, m4a), std::move(completion));
}

void HistoryApiAdapter::deleteEntry(const std::string& serverId, Completion completion)
{
    completeOnMain(m_client, m_client->deleteHistory(serverId), std::move(completion));
}

void HistoryApiAdapter::deleteAll(Completion completion)
{
    completeOnMain(m_client, m_client->deleteAllHistory(), std::move(completion));
}

void HistoryApiAdapter::patch(const std::string& serverId, const HistoryPatch& patch, Completion completion)
{
    completeOnMain(m_client, m_client->patchHistory(serverId, patch), std::move(completion));
}

void HistoryApiAdapter::list(const std::string& deviceId, std::int64_t limit,
    std::function<void(HistoryApiResult, std::optional<ServerHistoryPage>)> completion)
{
    // The task yields a pair, so the two-argument completion is wrapped to take that pair as its
    // one argument.
    completeOnMain(m_client, m_client->listHistory(deviceId, limit), unpacked(std::move(completion)));
}

void HistoryApiAdapter::audio(
    const std::string& serverId, std::function<void(HistoryApiResult, std::optional<Bytes>)> completion)
{
    completeOnMain(m_client, m_client->historyAudio(serverId), unpacked(std::move(completion)));
}

void HistoryApiAdapter::report(const std::string& serverId, std::function<void(HistoryApiResult)> completion)
{
    completeOnMain(m_client, m_client->reportHistory(serverId), std::move(completion));
}

} // namespace zorvi::app
