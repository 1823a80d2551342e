#pragma once

#include "Support/Clock.h"

#include <cstdint>

namespace zorvi {

struct HistoryEntry;

// The fixed time limits of the local history and whether an entry's recording
// may still serve to recover, retry or send again. Pure; any thread.
namespace HistoryPolicy {

// How long a recording stays usable and stored.
inline constexpr Seconds audioRetention {1'209'600.0};
// How long entries live in the "day" storage mode.
inline constexpr Seconds dayRetention {86'400.0};
// How often retention runs again while the storage mode stays the same.
inline constexpr Seconds recheckInterval {3'600.0};
// The shortest recording that may be retried after a failure.
inline constexpr std::int64_t minRetryMs {5'000};

// The entry has a recording at most `audioRetention` old (one dated in the future counts).
bool audioAvailable(const HistoryEntry& entry, TimePoint now);
// The recording is available and at least `minRetryMs` long, whatever the status.
bool canRetry(const HistoryEntry& entry, TimePoint now);
// A cancelled dictation whose recording is available.
bool canRecover(const HistoryEntry& entry, TimePoint now);
// Never for a delivered dictation; a cancelled one when it can be recovered,
// a failed one when it can be retried.
bool canSendAgain(const HistoryEntry& entry, TimePoint now);

// Retention acts on entries created strictly before these dates, so the
// entry exactly at a cutoff stays, matching the inclusive age test above.
TimePoint audioCutoff(TimePoint now);
TimePoint dayCutoff(TimePoint now);

} // namespace HistoryPolicy

} // namespace zorvi
