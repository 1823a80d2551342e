/*
 * Keeps dictation entries in the order they were added and answers the queries about the newest
 * ones from that order, not from timestamps. Delivered, failed and cancelled dictations all go
 * through add(), which alone assigns the id and creation time. Later updates change an entry in
 * place and are also logged as they were requested.
 */
#include "Twins/InMemoryHistory.h"

#include <algorithm>
#include <utility>

namespace zorvi {

InMemoryHistory::InMemoryHistory(Now now, NewId newId)
    : m_now(std::move(now))
    , m_newId(std::move(newId))
{ }

std::optional<std::string> InMemoryHistory::add(Entry entry)
{
    // A refused save returns before the counter moves, so it uses up no number: the next
    // successful one after "entry-1" is still "entry-2".
    if (m_refuseSaves)
        return std::nullopt;
    ++m_made;
    // The id source may be empty, in which case ids are numbered from 1; the clock has no such
    // fallback and must be supplied. Both overwrite whatever the caller put in the entry.
    entry.id = m_newId ? m_newId() : "entry-" + std::to_string(m_made);
    entry.createdAt = m_now();
    m_entries.push_back(std::move(entry));
    return m_entries.back().id;
}

std::optional<std::string> InMemoryHistory::saveDelivered(const DeliveredDictation& dictation)
{
    Entry entry;
    entry.status = Status::done;
    entry.text = dictation.text;
    entry.cleaned = dictation.cleaned;
    entry.details = dictation.details;
    entry.recording = dictation.recording;
    entry.durationMs = dictation.durationMs;
    entry.context = dictation.context;
    entry.retryOf = dictation.retryOf;
    return add(std::move(entry));
}

std::optional<std::string> InMemoryHistory::addRecording(Status status, const SavedRecording& recording)
{
    Entry entry;
    entry.status = status;
    entry.recording = recording.recording;
    entry.durationMs = recording.durationMs;
    entry.context = recording.context;
    entry.retryOf = recording.retryOf;
    return add(std::move(entry));
}

void InMemoryHistory::saveFailed(const SavedRecording& recording)
{
    // The new id is dropped here, so a refused save goes unnoticed by the caller.
    addRecording(Status::failed, recording);
}

std::optional<std::string> InMemoryHistory::saveCancelled(const SavedRecording& recording)
{
    return addRecording(Status::cancelled, recording);
}

RetryTarget InMemoryHistory::retryTarget(const Entry& entry)
{
    return RetryTarget {entry.id, entry.recording, entry.durationMs};
}

// The newest delivered text, and a retry when the newest entry of all failed.
LatestDictation InMemoryHistory::latest()
{
    LatestDictation newest;
    // Searching from the back finds the newest delivered entry even when failed or cancelled ones
    // follow it.
    const auto delivered = std::find_if(
        m_entries.rbegin(), m_entries.rend(), [](const Entry& entry) { return entry.status == Status::done; });
    if (delivered != m_entries.rend()) {
        newest.text = delivered->text;
        newest.textAt = delivered->createdAt;
        newest.textEntryId = delivered->id;
    }
    // Only the very last entry counts. After done, failed, the result holds both the text and a
    // retry; after done, failed, cancelled it holds the text alone, though latestFailed() would
    // still find the failed one.
    if (!m_entries.empty() && m_entries.back().status == Status::failed)
        newest.retry = retryTarget(m_entries.back());
    return newest;
}

std::optional<RetryTarget> InMemoryHistory::latestFailed()
{
    const auto failed = std::find_if(
        m_entries.rbegin(), m_entries.rend(), [](const Entry& entry) { return entry.status == Status::failed; });
    if (failed == m_entries.rend())
        return std::nullopt;
    return retryTarget(*failed);
}

std::optional<RetryTarget> InMemoryHistory::recovery(const std::string& entryId)
{
    const Entry* found = entry(entryId);
    // Only a cancelled entry can be recovered; an unknown id and any other status give nothing.
    if (!found || found->status != Status::cancelled)
        return std::nullopt;
    return retryTarget(*found);
}

void InMemoryHistory::update(const std::string& entryId, const std::optional<std::string>& raw,
    const std::optional<std::string>& cleaned, const std::optional<std::string>& final,
    const std::optional<std::string>& transformOutput, const std::optional<std::string>& transformId)
{
    // Logged before the lookup, so an update for an unknown id is still recorded although it
    // changes no entry.
    m_updates.push_back(Update {entryId, raw, cleaned, final, transformOutput, transformId});
    const auto found
        = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.id == entryId; });
    if (found == m_entries.end())
        return;
    // For the raw, cleaned and final texts, none means keep what is stored.
    if (raw)
        found->details.raw = raw;
    if (cleaned)
        found->cleaned = cleaned;
    if (final)
        found->text = final;
    // The transform fields are assigned unconditionally, so passing none clears an earlier
    // transform result. A caller that only corrects the text must pass them again to keep them.
    found->transformOutput = transformOutput;
    found->transformId = transformId;
}

const InMemoryHistory::Entry* InMemoryHistory::entry(const std::string& id) const
{
    const auto found
        = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.id == id; });
    // Points at the stored entry rather than a copy, so it shows later updates.
    return found == m_entries.end() ? nullptr : &*found;
}

} // namespace zorvi
