#pragma once

#include "Support/Bytes.h"

#include <variant>

namespace zorvi {

// The audio of one upload: an M4A file ready to send, not available now
// (try again later), or never available again (give up).
struct HistoryUploadAac {
    Bytes m4a {};
    bool operator==(const HistoryUploadAac&) const = default;
};
struct HistoryUploadWaiting {
    bool operator==(const HistoryUploadWaiting&) const = default;
};
struct HistoryUploadGone {
    bool operator==(const HistoryUploadGone&) const = default;
};
using HistoryUploadAudio = std::variant<HistoryUploadAac, HistoryUploadWaiting, HistoryUploadGone>;

} // namespace zorvi
