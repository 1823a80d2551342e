#pragma once

#include "History/HistoryCursor.h"
#include "History/HistoryEntry.h"
#include "History/HistoryOpenResult.h"
#include "Support/Bytes.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// Where the history store keeps its entries and recordings. Every operation
// may throw; the store calls them from its one work queue, so none has to be
// safe for concurrent calls.
class HistoryBackend {
public:
    virtual ~HistoryBackend() = default;

    // Makes the store usable; says whether earlier content had to be set aside.
    virtual HistoryOpenResult open() = 0;
    // Inserts or replaces the entry with the same id. Audio is kept under the
    // entry's `audioFile` (dropped when it names none); a recording the earlier
    // version named and this one no longer does is removed.
    virtual void write(const HistoryEntry& entry, const std::optional<Bytes>& audio) = 0;
    // One page by the rules of HistoryQuery::page.
    virtual std::vector<HistoryEntry> list(
        std::optional<TimePoint> before, int limit, const std::optional<std::string>& search)
        = 0;
    // One page of every entry after the cursor, by the rules of HistoryQuery::pageAfter.
    virtual std::vector<HistoryEntry> listAfter(const std::optional<HistoryCursor>& after, int limit) = 0;
    virtual std::optional<HistoryEntry> get(const std::string& id) = 0;
    // The recording of the entry, when it has one.
    virtual std::optional<Bytes> audio(const std::string& id) = 0;
    // Removes the entry and its recording; an unknown id is no error.
    virtual void deleteEntry(const std::string& id) = 0;
    virtual void deleteAll() = 0;
    // Removes everything and forgets the owner.
    virtual void wipe() = 0;
    // Records the account the history belongs to; true exactly when another
    // owner was bound before and the store was emptied because of it.
    virtual bool bind(const std::string& owner) = 0;
    // Drops the recordings of entries created strictly before the date; the entries stay.
    virtual void deleteAudio(TimePoint olderThan) = 0;
    // Deletes the entries created strictly before the date, with their recordings.
    virtual void deleteEntries(TimePoint olderThan) = 0;
};

} // namespace zorvi
