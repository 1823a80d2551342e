#pragma once

#include "Support/Json.h"
#include "VoiceProfile/VoiceProfile.h"

#include <cstdint>
#include <string>

namespace zorvi {

// The last voice profile made for the account, as the insights cache keeps it (sealed).
struct CachedVoiceProfile {
    VoiceProfile profile {};
    // The voice milestone reached when the profile was made.
    std::int64_t milestone {0};
    // The interface language of the request, "ar" or "en".
    std::string language {};

    // {"profile", "milestone", "language"}, every key required. Throws JsonDecodeError.
    static CachedVoiceProfile fromJson(const Json& value);
    Json toJson() const;

    bool operator==(const CachedVoiceProfile&) const = default;
};

} // namespace zorvi
