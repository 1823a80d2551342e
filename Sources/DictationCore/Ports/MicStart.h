#pragma once

#include "Audio/MicDevice.h"
#include "Notices/Notice.h"

#include <variant>

namespace zorvi {

// The microphone choice made when a dictation starts.
struct MicStart {
    // Record from this device; `chosenMissing` when the user's chosen microphone
    // is not the one returned.
    struct Open {
        MicDevice device;
        bool chosenMissing {false};
        bool operator==(const Open&) const = default;
    };
    // No device can record; the notice says why.
    struct None {
        Notice notice;
        bool operator==(const None&) const = default;
    };

    std::variant<Open, None> value;

    bool operator==(const MicStart&) const = default;
};

} // namespace zorvi
