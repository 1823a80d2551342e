#pragma once

#include "VoiceProfile/VoiceProfile.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace zorvi {

// Below the first voice milestone: the words counted so far of the words needed.
struct VoiceLocked {
    std::int64_t progress {0};
    std::int64_t of {0};
    bool operator==(const VoiceLocked&) const = default;
};

// A profile made for the milestone reached, in the current language.
struct VoiceReady {
    VoiceProfile profile {};
    bool operator==(const VoiceReady&) const = default;
};

// A milestone was reached for which no profile exists in this language; the
// older profile, when there is one.
struct VoiceNeedsRefresh {
    std::optional<VoiceProfile> previous {};
    bool operator==(const VoiceNeedsRefresh&) const = default;
};

// The local history is kept for a day or not at all: no voice card.
struct VoiceHidden {
    bool operator==(const VoiceHidden&) const = default;
};

// The state of the insights page's voice card.
using VoiceState = std::variant<VoiceLocked, VoiceReady, VoiceNeedsRefresh, VoiceHidden>;

} // namespace zorvi
