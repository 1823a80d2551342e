#pragma once

#include "Audio/MicPickerRow.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

struct MicDevice;
struct MicSettings;

// The content of a microphone picker.
struct MicPickerOptions {
    // No microphone is chosen.
    bool autoDetectSelected {true};
    // The device a dictation would record from now.
    // ("using" in other places; a reserved word here.)
    std::optional<std::string> inUse;
    // The non-virtual devices, in ranking order.
    std::vector<MicPickerRow> physical;
    // The virtual devices, in list order.
    std::vector<MicPickerRow> other;

    // The first device of each name only; physical devices follow the ranking,
    // unranked ones after the ranked in list order.
    static MicPickerOptions make(const std::vector<MicDevice>& devices, const MicSettings& settings);

    bool operator==(const MicPickerOptions&) const = default;
};

} // namespace zorvi
