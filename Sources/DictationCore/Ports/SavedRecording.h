#pragma once

#include "Output/AppContext.h"
#include "Support/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// A failed or cancelled recording handed to the history.
struct SavedRecording {
    std::vector<Bytes> recording {};
    std::int64_t durationMs {0};
    AppContext context {};
    // The history entry of the earlier attempt that this recording resends.
    std::optional<std::string> retryOf {};

    bool operator==(const SavedRecording&) const = default;
};

} // namespace zorvi
