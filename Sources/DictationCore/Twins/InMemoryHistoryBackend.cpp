/*
 * Keeps history entries in one map by id and recordings in another by file name, so code that
 * drops or replaces an entry must also drop its recording. Operations pass through the scripted
 * failure before they touch either map, and the place of each counter, before or after that check,
 * decides whether failed calls count.
 */
#include "Twins/InMemoryHistoryBackend.h"

#include "History/HistoryQuery.h"

namespace zorvi {

void InMemoryHistoryBackend::throwFailure() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void InMemoryHistoryBackend::removeRecordingOf(const HistoryEntry& entry)
{
    // Needs the entry's file name, so callers run this before they reset that name or erase the
    // entry.
    if (entry.audioFile)
        m_audioFiles.erase(*entry.audioFile);
}

void InMemoryHistoryBackend::clear()
{
    m_entries.clear();
    m_audioFiles.clear();
}

HistoryOpenResult InMemoryHistoryBackend::open()
{
    ++m_opens;
    throwFailure();
    return m_openResult;
}

void InMemoryHistoryBackend::write(const HistoryEntry& entry, const std::optional<Bytes>& audio)
{
    throwFailure();
    ++m_writes;
    // An old recording goes only when the new entry names another file or none. Rewriting an entry
    // under the same name without audio keeps the stored bytes, so an entry can be updated without
    // passing its recording again.
    if (auto stored = m_entries.find(entry.id);
        stored != m_entries.end() && stored->second.audioFile && stored->second.audioFile != entry.audioFile)
        removeRecordingOf(stored->second);
    if (entry.audioFile && audio)
        m_audioFiles[*entry.audioFile] = *audio;
    m_entries.insert_or_assign(entry.id, entry);
}

std::vector<HistoryEntry> InMemoryHistoryBackend::list(
    std::optional<TimePoint> before, int limit, const std::optional<std::string>& search)
{
    return HistoryQuery::page(stored(), before, limit, search);
}

std::vector<HistoryEntry> InMemoryHistoryBackend::listAfter(const std::optional<HistoryCursor>& after, int limit)
{
    return HistoryQuery::pageAfter(stored(), after, limit);
}

// The pointers lead into the map and hold only until an entry is erased, so they serve the query
// of one call and must not be kept.
std::vector<const HistoryEntry*> InMemoryHistoryBackend::stored()
{
    throwFailure();
    ++m_pageReads;
    std::vector<const HistoryEntry*> all;
    all.reserve(m_entries.size());
    for (const auto& [id, entry] : m_entries)
        all.push_back(&entry);
    return all;
}

std::optional<HistoryEntry> InMemoryHistoryBackend::get(const std::string& id)
{
    throwFailure();
    auto found = m_entries.find(id);
    if (found == m_entries.end())
        return std::nullopt;
    return found->second;
}

std::optional<Bytes> InMemoryHistoryBackend::audio(const std::string& id)
{
    throwFailure();
    auto found = m_entries.find(id);
    if (found == m_entries.end() || !found->second.audioFile)
        return std::nullopt;
    // An entry may name a file that was written without bytes; that answers nothing, just like an
    // entry with no recording.
    auto recording = m_audioFiles.find(*found->second.audioFile);
    if (recording == m_audioFiles.end())
        return std::nullopt;
    return recording->second;
}

void InMemoryHistoryBackend::deleteEntry(const std::string& id)
{
    throwFailure();
    auto found = m_entries.find(id);
    if (found == m_entries.end())
        return;
    removeRecordingOf(found->second);
    m_entries.erase(found);
}

void InMemoryHistoryBackend::deleteAll()
{
    throwFailure();
    clear();
}

void InMemoryHistoryBackend::wipe()
{
    ++m_wipes;
    m_owner.reset();
    throwFailure();
    clear();
}

bool InMemoryHistoryBackend::bind(const std::string& owner)
{
    ++m_binds;
    throwFailure();
    // Only a switch between two owners clears the history. Binding "a" first keeps what is there
    // and returns false, "a" again does the same, and "b" then clears everything and returns true.
    const bool changed = m_owner && *m_owner != owner;
    if (changed)
        clear();
    m_owner = owner;
    return changed;
}

void InMemoryHistoryBackend::deleteAudio(TimePoint olderThan)
{
    throwFailure();
    ++m_retentionRuns;
    for (auto& [id, entry] : m_entries) {
        // An entry made exactly at the limit keeps its recording. The entry itself stays, but with
        // no file left it no longer asks for upload.
        if (entry.createdAt < olderThan && entry.audioFile) {
            removeRecordingOf(entry);
            entry.audioFile.reset();
            entry.needsUpload = false;
        }
    }
}

void InMemoryHistoryBackend::deleteEntries(TimePoint olderThan)
{
    throwFailure();
    ++m_retentionRuns;
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        if (entry->second.createdAt < olderThan) {
            removeRecordingOf(entry->second);
            // Erasing invalidates the iterator, so the loop goes on from the one `erase` returns
            // and steps forward itself only past entries it keeps.
            entry = m_entries.erase(entry);
        } else {
            ++entry;
        }
    }
}

} // namespace zorvi
