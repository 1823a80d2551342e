#pragma once

#include "History/HistoryEntry.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvi {

// An entry whose texts are views into text held elsewhere, as a stored form
// is read: opening a large history packs each entry straight from the file it
// read, without copying every text into an entry of its own first. Valid only
// as long as the text it views.
struct HistoryEntryView {
    std::string_view id {};
    TimePoint createdAt {};
    std::optional<std::string_view> appName {};
    std::optional<std::string_view> appCategory {};
    std::optional<std::string_view> siteHost {};
    std::string_view raw {};
    std::string_view cleaned {};
    std::string_view final {};
    std::optional<std::string_view> transformOutput {};
    std::optional<std::string_view> tone {};
    std::optional<std::string_view> cleanupLevel {};
    std::int64_t words {0};
    std::int64_t durationMs {0};
    std::optional<std::int64_t> speechMs {};
    HistoryStatus status {HistoryStatus::done};
    bool aiEditUndone {false};
    std::optional<std::string_view> audioFile {};
    std::optional<std::string_view> serverId {};
    bool needsUpload {false};

    // Views into `entry`, which must outlive them.
    static HistoryEntryView of(const HistoryEntry& entry);
    // An entry of its own holding copies of the texts.
    HistoryEntry entry() const;
};

} // namespace zorvi
