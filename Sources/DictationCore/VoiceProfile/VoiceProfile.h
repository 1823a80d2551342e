#pragma once

#include "Support/Json.h"

#include <string>

namespace zorvi {

// A short portrait of how the user dictates, written by the service in the requested language.
struct VoiceProfile {
    std::string archetype {};
    std::string catchphrase {};
    std::string mostCorrectedWord {};
    std::string mostActiveTime {};

    // Every key required. Throws JsonDecodeError.
    static VoiceProfile fromJson(const Json& value);
    Json toJson() const;

    bool operator==(const VoiceProfile&) const = default;
};

} // namespace zorvi
