#pragma once

#include "Audio/MicDevice.h"

#include <optional>
#include <string>

namespace zorvi {

// One microphone as a picker lists it.
struct MicPickerRow {
    std::string name;
    // Why it cannot record now; none when usable.
    std::optional<MicUnusable> reason {};
    // The explicitly chosen microphone.
    bool selected {false};

    bool enabled() const { return !reason; }

    bool operator==(const MicPickerRow&) const = default;
};

} // namespace zorvi
