#pragma once

#include "Audio/MicRanking.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// The user's microphone preferences, kept by name.
struct MicSettings {
    MicRanking ranking;
    // The microphone the user picked explicitly; none for auto-detect.
    std::optional<std::string> chosenName {};

    bool autoDetect() const { return !chosenName; }

    // First-launch settings: the first physical system-default device ranked alone.
    static MicSettings initial(const std::vector<MicDevice>& devices);

    bool operator==(const MicSettings&) const = default;
};

} // namespace zorvi
