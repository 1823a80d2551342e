#pragma once

#include "Ports/RetryTarget.h"
#include "Support/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// What the history offers for pasting the last dictation again and for retrying.
struct LatestDictation {
    // The newest delivered text.
    std::optional<std::string> text {};
    // When that text was delivered.
    std::optional<TimePoint> textAt {};
    // The newest recording that can be sent again.
    std::optional<RetryTarget> retry {};
    // The history entry of `text`.
    std::optional<std::string> textEntryId {};

    std::optional<std::vector<Bytes>> retryRecording() const
    {
        if (!retry)
            return std::nullopt;
        return retry->recording;
    }

    bool operator==(const LatestDictation&) const = default;
};

} // namespace zorvi
