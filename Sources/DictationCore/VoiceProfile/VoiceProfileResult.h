#pragma once

#include "VoiceProfile/VoiceProfile.h"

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

// What a refusing answer's status means: 403 locked, 429 rate limited, anything else failed.
inline VoiceProfileResult voiceProfileRefusal(int status)
{
    if (status == 403)
        return VoiceProfileLocked {};
    if (status == 429)
        return VoiceProfileRateLimited {};
    return VoiceProfileFailed {};
}

} // namespace zorvi
