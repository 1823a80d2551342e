#pragma once

#include "History/HistoryStatus.h"
#include "Support/Clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// One dictation kept in the local history.
struct HistoryEntry {
    // Becomes a file name in the file store: stores accept only HistoryQuery::isSafeId ids.
    std::string id {};
    TimePoint createdAt {};
    // The id of the application the text went to (its desktop-file id).
    std::optional<std::string> appName {};
    std::optional<std::string> appCategory {};
    std::optional<std::string> siteHost {};
    std::string raw {};
    std::string cleaned {};
    std::string final {};
    std::optional<std::string> transformOutput {};
    std::optional<std::string> tone {};
    std::optional<std::string> cleanupLevel {};
    std::int64_t words {0};
    std::int64_t durationMs {0};
    std::optional<std::int64_t> speechMs {};
    HistoryStatus status {HistoryStatus::done};
    bool aiEditUndone {false};
    // The recording's file name inside the store: id + ".pcm" (raw) or id + ".m4a" (compressed).
    std::optional<std::string> audioFile {};
    std::optional<std::string> serverId {};
    bool needsUpload {false};

    // The recording is compressed (".m4a").
    bool hasAAC() const;
    // The text that reached the user: a non-empty transform output, else `final`.
    const std::string& pasted() const;

    // The stored form: compact JSON, members sorted by key, absent optionals
    // left out, `createdAt` as milliseconds since 1970 (fractions kept).
    std::string encode() const;
    // Every required member must be present and of its type, and "status" one
    // of the raw values; other members are ignored. Throws JsonDecodeError.
    static HistoryEntry decode(std::string_view json);

    bool operator==(const HistoryEntry&) const = default;
};

} // namespace zorvi
