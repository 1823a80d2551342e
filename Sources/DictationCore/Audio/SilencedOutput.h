#pragma once

#include "Support/Clock.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// One output device that a dictation silenced, as the crash-safe record keeps it.
struct SilencedOutput {
    // The output device's unique id.
    std::string id;
    // None: silenced with its mute switch. A value: the device had no usable mute
    // switch, its volume was set to 0, and this volume (0…1) is owed back.
    std::optional<double> previousVolume {};
    // When it was silenced; an undated record is stamped at the next expiry check.
    std::optional<TimePoint> silencedAt {};

    // The date takes no part: it says when, not what is owed.
    bool operator==(const SilencedOutput& other) const
    {
        return id == other.id && previousVolume == other.previousVolume;
    }

    // A JSON array of records: "id", and "previousVolume" and "silencedAt"
    // (seconds since 2001-01-01 UTC) only when present.
    static std::string encodeList(const std::vector<SilencedOutput>& outputs);
    // None unless the text is such an array whose every element has a string
    // "id" and correctly typed optional keys.
    static std::optional<std::vector<SilencedOutput>> decodeList(std::string_view text);
};

} // namespace zorvi
