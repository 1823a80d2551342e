#pragma once

#include "Insights/InsightsPort.h"

#include <memory>

namespace zorvi::app {

class ProfileClient;

// The insights record and the voice profile through the service; completions
// run once, on the main thread.
class InsightsAdapter final : public InsightsPort {
public:
    explicit InsightsAdapter(std::shared_ptr<ProfileClient> client);

    // Nothing when the call failed in any way.
    void insights(std::function<void(std::optional<InsightsResponse>)> completion) override;
    void voiceProfile(const VoiceProfileRequest& request, std::function<void(VoiceProfileResult)> completion) override;

private:
    std::shared_ptr<ProfileClient> m_client;
};

} // namespace zorvi::app
