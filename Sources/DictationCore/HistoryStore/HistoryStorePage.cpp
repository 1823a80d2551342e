/*
 * Serves reads, edits and deletions of history entries, choosing the source by the storage mode.
 * With a known mode the work goes to the backend on the io queue, either waited for with sync or
 * left running with async. Before the mode is known, reads use the entries held in m_pending, and
 * under "never" they come back empty. Deletions also reach the service's copies through the sync
 * object, if one is set, and then announce the change.
 */
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/IgnoringFailures.h"

#include "History/HistoryBackend.h"
#include "History/HistoryPolicy.h"
#include "History/HistoryQuery.h"
#include "HistoryStore/HistoryQueue.h"
#include "HistoryStore/HistorySyncPort.h"

namespace zorvi {

void HistoryStore::listAsync(std::optional<TimePoint> before, int limit, const std::optional<std::string>& search,
    std::function<void(std::vector<HistoryEntry>)> completion)
{
    // Here the completion runs before listAsync() returns; otherwise it is called later through
    // onMain.
    if (!isKnown(m_ports.mode())) {
        completion(list(before, limit, search));
        return;
    }
    auto deliver = m_guard.weakly(
        [completion = std::move(completion)](const std::vector<HistoryEntry>& entries) { completion(entries); });
    m_ports.io->async([backend = m_ports.backend.get(), onMain = m_ports.onMain, deliver, before, limit, search] {
        std::vector<HistoryEntry> entries = emptyOnFailure([&] { return backend->list(before, limit, search); });
        onMain([deliver, entries = std::move(entries)] { deliver(entries); });
    });
}

std::vector<HistoryEntry> HistoryStore::list(
    std::optional<TimePoint> before, int limit, const std::optional<std::string>& search)
{
    const auto mode = m_ports.mode();
    if (mode == LocalStorageMode::never)
        return {};
    if (!mode) {
        // The pointers refer into m_pending, so the map must stay unchanged until page() returns.
        std::vector<const HistoryEntry*> held;
        for (const auto& [id, pair] : m_pending)
            held.push_back(&pair.entry);
        return HistoryQuery::page(std::move(held), before, limit, search);
    }
    HistoryBackend& backend = *m_ports.backend.get();
    return m_ports.io->sync([&] { return emptyOnFailure([&] { return backend.list(before, limit, search); }); });
}

std::optional<HistoryEntry> HistoryStore::entry(const std::string& id)
{
    if (m_ports.mode() == LocalStorageMode::never)
        return std::nullopt;
    return find(id);
}

std::optional<Bytes> HistoryStore::audio(const std::string& id)
{
    if (!isKnown(m_ports.mode()))
        return std::nullopt;
    HistoryBackend& backend = *m_ports.backend.get();
    return m_ports.io->sync([&] { return emptyOnFailure([&] { return backend.audio(id); }); });
}

std::optional<RetryTarget> HistoryStore::sendAgainTarget(const std::string& id)
{
    if (m_ports.mode() == LocalStorageMode::never)
        return std::nullopt;
    auto entry = find(id);
    if (!entry || !HistoryPolicy::audioAvailable(*entry, m_ports.now()))
        return std::nullopt;
    // Length matters only for entries that were not cancelled: a cancelled one may be sent again
    // however short it is.
    if (entry->status != HistoryStatus::cancelled && entry->durationMs < HistoryPolicy::minRetryMs)
        return std::nullopt;
    return target(*entry);
}

void HistoryStore::setAIEditUndone(const std::string& id, bool undone)
{
    if (m_ports.mode() == LocalStorageMode::never)
        return;
    auto entry = find(id);
    // An unchanged flag ends here, which spares a write.
    if (!entry || entry->aiEditUndone == undone)
        return;
    entry->aiEditUndone = undone;
    persist(*entry, AudioWrite {AudioWrite::Kind::keep, {}});
    // find() returned a copy, so the entry kept in m_recent has to be brought up to date
    // separately.
    for (Recent& recent : m_recent)
        if (recent.entry.id == id)
            recent.entry = *entry;
}

void HistoryStore::deleteEntry(const std::string& id)
{
    const auto mode = m_ports.mode();
    if (mode == LocalStorageMode::never) {
        forget(id);
        return;
    }
    // Read before anything is erased: once the entry is gone, its server id can no longer be
    // looked up, and the service's copy could not be deleted.
    std::optional<std::string> serverId;
    if (auto entry = find(id))
        serverId = entry->serverId;
    if (isKnown(mode))
        m_ports.io->async(
            [backend = m_ports.backend.get(), id] { ignoringFailures([&] { backend->deleteEntry(id); }); });
    m_pending.erase(id);
    forget(id);
    if (serverId)
        if (auto sync = this->sync())
            sync->deleteOnServer(*serverId);
    notifyChange();
}

void HistoryStore::deleteAll()
{
    // Queued whatever the mode is, unlike deleteEntry(), which returns early under "never".
    m_ports.io->async([backend = m_ports.backend.get()] { ignoringFailures([&] { backend->deleteAll(); }); });
    clearSession();
    if (auto sync = this->sync())
        sync->deleteAllOnServer();
    notifyChange();
}

} // namespace zorvi
