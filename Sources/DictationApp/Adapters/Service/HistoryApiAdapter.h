#pragma once

#include "History/HistoryApiPort.h"
#include "History/HistoryReadPort.h"

#include <memory>

namespace zorvi::app {

class ProfileClient;

// The service's history calls for the sync and the feed, over the REST client.
// Every completion runs exactly once, later, on the main thread.
class HistoryApiAdapter final : public HistoryApiPort, public HistoryReadPort {
public:
    explicit HistoryApiAdapter(std::shared_ptr<ProfileClient> client);

    void uploadAudio(const std::string& serverId, const Bytes& m4a, Completion completion) override;
    void deleteEntry(const std::string& serverId, Completion completion) override;
    void deleteAll(Completion completion) override;
    void patch(const std::string& serverId, const HistoryPatch& patch, Completion completion) override;

    void list(const std::string& deviceId, std::int64_t limit,
        std::function<void(HistoryApiResult, std::optional<ServerHistoryPage>)> completion) override;
    void audio(
        const std::string& serverId, std::function<void(HistoryApiResult, std::optional<Bytes>)> completion) override;
    void report(const std::string& serverId, std::function<void(HistoryApiResult)> completion) override;

private:
    std::shared_ptr<ProfileClient> m_client;
};

} // namespace zorvi::app
