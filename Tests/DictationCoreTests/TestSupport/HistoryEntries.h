#pragma once

#include "History/HistoryEntry.h"

#include <string>

namespace zorvi::fixtures {

// Tuesday 2023-11-14 22:13:20 UTC, a date on a whole second.
inline TimePoint historyEpoch()
{
    return fromUnixMilliseconds(1'700'000'000'000);
}

// The moment the history lists are looked at.
inline const TimePoint now = historyEpoch();

// A delivered dictation with every optional field absent.
inline HistoryEntry historyEntry(std::string id, TimePoint createdAt = historyEpoch())
{
    return HistoryEntry {
        .id = std::move(id),
        .createdAt = createdAt,
        .raw = "raw text",
        .cleaned = "cleaned text",
        .final = "final text",
        .words = 2,
        .durationMs = 1'500,
        .status = HistoryStatus::done,
        .aiEditUndone = false,
        .needsUpload = false,
    };
}

// The same with a recording named after the id.
inline HistoryEntry historyEntryWithAudio(std::string id, std::string extension, TimePoint createdAt = historyEpoch())
{
    HistoryEntry entry = historyEntry(id, createdAt);
    entry.audioFile = id + extension;
    return entry;
}

} // namespace zorvi::fixtures
