#pragma once

#include "Auth/KeychainHistoryKey.h"
#include "Insights/InsightsMemory.h"
#include "Insights/InsightsPort.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryKeychain.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zorvi::fixtures {

// The insights service, answered by the test: every call waits until the test
// answers it, in any order.
class ScriptedInsights final : public InsightsPort {
public:
    void insights(std::function<void(std::optional<InsightsResponse>)> completion) override
    {
        m_insights.push_back(std::move(completion));
    }
    void voiceProfile(const VoiceProfileRequest& request, std::function<void(VoiceProfileResult)> completion) override
    {
        requests.push_back(request);
        m_voice.push_back(std::move(completion));
    }

    std::size_t insightsCalls() const { return m_insights.size(); }
    std::size_t voiceCalls() const { return m_voice.size(); }
    // Answers the call of that index (0 for the first ever made).
    void answerInsights(std::size_t call, std::optional<InsightsResponse> record)
    {
        std::exchange(m_insights.at(call), nullptr)(std::move(record));
    }
    void answerVoice(std::size_t call, VoiceProfileResult result)
    {
        std::exchange(m_voice.at(call), nullptr)(std::move(result));
    }

    std::vector<VoiceProfileRequest> requests;

private:
    std::vector<std::function<void(std::optional<InsightsResponse>)>> m_insights;
    std::vector<std::function<void(VoiceProfileResult)>> m_voice;
};

// The insights cache as the application keeps it, in memory.
struct InsightsCache {
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    std::shared_ptr<InMemoryKeychain> keychain = std::make_shared<InMemoryKeychain>();
    std::shared_ptr<KeychainHistoryKey> key
        = std::make_shared<KeychainHistoryKey>(keychain, "device", "zorvi.insights.key", Diagnostics::silent());
    InsightsMemory memory = InsightsMemory::inDefaults(defaults, key);
};

} // namespace zorvi::fixtures
