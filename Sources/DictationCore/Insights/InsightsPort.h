#pragma once

#include "Insights/InsightsResponse.h"
#include "VoiceProfile/VoiceProfileRequest.h"
#include "VoiceProfile/VoiceProfileResult.h"

#include <functional>
#include <optional>

namespace zorvi {

// The service's statistics and voice profile. Completions run once, on the main thread.
class InsightsPort {
public:
    virtual ~InsightsPort() = default;

    // Nothing when the record could not be had.
    virtual void insights(std::function<void(std::optional<InsightsResponse>)> completion) = 0;
    virtual void voiceProfile(const VoiceProfileRequest& request, std::function<void(VoiceProfileResult)> completion)
        = 0;
};

} // namespace zorvi
