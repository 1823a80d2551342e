/*
 * Gives each outcome of a voice-profile request its own type in one variant, so that only the
 * ready case can carry a profile. Ready is the first alternative, which makes it the state of a
 * default-constructed result.
 */
#pragma once

#include "Insights/VoiceProfile.h"

#include <variant>

namespace zorvi {

struct VoiceProfileReady {
    VoiceProfile profile {};
    bool operator==(const VoiceProfileReady&) const = default;
};

// The account has not dictated enough for a profile yet.
struct VoiceProfileLocked {
    bool operator==(const VoiceProfileLocked&) const = default;
};

struct VoiceProfileRateLimited {
    bool operator==(const VoiceProfileRateLimited&) const = default;
};

struct VoiceProfileFailed {
    bool operator==(const VoiceProfileFailed&) const = default;
};

using VoiceProfileResult
    = std::variant<VoiceProfileReady, VoiceProfileLocked, VoiceProfileRateLimited, VoiceProfileFailed>;

} // namespace zorvi
