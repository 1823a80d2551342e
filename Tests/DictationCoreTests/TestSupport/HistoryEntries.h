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

// Every member set, to values that differ from one another, so that two
// members read in each other's place show; a fraction of a millisecond in the date.
inline HistoryEntry historyEntryWithEveryMember()
{
    return HistoryEntry {
        .id = "A1-b2",
        .createdAt = fromUnixMilliseconds(1'700'000'000'123) + std::chrono::microseconds(500),
        .appName = "org.gnome.TextEditor",
        .appCategory = "email",
        .siteHost = "mail.example.org",
        .raw = "um hello there",
        .cleaned = "Hello there.",
        .final = "Hello there!",
        .transformOutput = "Hi there!",
        .tone = "casual",
        .cleanupLevel = "medium",
        .words = 2,
        .durationMs = 4'321,
        .speechMs = 3'000,
        .status = HistoryStatus::cancelled,
        .aiEditUndone = true,
        .audioFile = "A1-b2.m4a",
        .serverId = "srv-9",
        .needsUpload = true,
    };
}

} // namespace zorvi::fixtures
