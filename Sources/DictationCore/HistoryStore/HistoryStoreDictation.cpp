/*
 * Turns the end of a dictation into a history entry and answers what can be pasted or sent again.
 * Deliveries, failures and cancellations build or reuse an entry, hand it to persist for storage
 * and then to remember, so that the next lookup starts from it. In the never mode no entry is
 * made: one delivered text and one failed recording live in m_lastDelivered and m_memoryRetry,
 * which is why the methods test for that mode first. The sync, when there is one, is told only
 * after the write has been queued.
 */
#include "HistoryStore/HistoryStore.h"

#include "History/HistoryPolicy.h"
#include "HistoryStore/HistorySyncPort.h"
#include "Text/BidiText.h"
#include "Text/Unicode.h"

namespace zorvi {

namespace {

// Spaces, line breaks and no-break spaces are no dictation: nothing to store, copy or paste.
bool isBlankDictation(std::string_view text)
{
    return Unicode::trimWhitespaceAndNewlines(text).empty();
}

// A delivered entry that holds text to paste; older versions stored blank ones too.
bool isPastableEntry(const HistoryEntry& entry)
{
    return entry.status == HistoryStatus::done && !isBlankDictation(entry.pasted());
}

// A cancelled entry that can be recovered, or a failed one that can be retried.
bool offersRetry(const HistoryEntry& entry, TimePoint now)
{
    return (entry.status == HistoryStatus::cancelled && HistoryPolicy::canRecover(entry, now))
        || (entry.status == HistoryStatus::failed && HistoryPolicy::canRetry(entry, now));
}

} // namespace

// Stores a delivered text and returns its entry id, or nothing for blank text. A retry writes over
// the entry it came from, while a first delivery makes a new one.
std::optional<std::string> HistoryStore::saveDelivered(const DeliveredDictation& dictation)
{
    // Only a real delivery is stored, and only it replaces the recording held for a retry.
    if (isBlankDictation(dictation.text))
        return std::nullopt;
    const TimePoint now = m_ports.now();
    const std::optional<std::string>& historyId = dictation.details.historyId;
    // The id is new and belongs to no stored entry; it lets update find this text later. With no
    // file to upload from, the recording itself is given to the sync.
    if (m_ports.mode() == LocalStorageMode::never) {
        const std::string id = m_ports.newId();
        m_lastDelivered = Delivered {id, dictation.text, dictation.text, now};
        m_memoryRetry.reset();
        if (historyId && !dictation.recording.empty())
            if (auto sync = this->sync())
                sync->enqueue(*historyId, dictation.recording, now);
        return id;
    }

    // A found entry keeps its id and createdAt, so a retry stays at its old place in the history.
    // If it is gone, the delivery is stored as new.
    std::optional<HistoryEntry> found = dictation.retryOf ? find(*dictation.retryOf) : std::nullopt;
    const bool resent = found.has_value();
    HistoryEntry entry = found ? *found : HistoryEntry {.id = m_ports.newId(), .createdAt = now};
    entry.status = HistoryStatus::done;
    // These fields are replaced only by values that are present, so a retry without a context
    // keeps the application and site first recorded.
    if (!dictation.context.appId.empty())
        entry.appName = dictation.context.appId;
    if (dictation.context.site)
        entry.siteHost = dictation.context.site;
    if (dictation.details.category)
        entry.appCategory = dictation.details.category;
    // Each text falls back to the next more finished one. With text "Hi" and neither raw nor
    // cleaned given, all three become "Hi"; with cleaned "Hi." and no raw, raw becomes "Hi." too.
    entry.raw = dictation.details.raw.value_or(dictation.cleaned.value_or(dictation.text));
    entry.cleaned = dictation.cleaned.value_or(dictation.text);
    entry.final = dictation.text;
    // An earlier transform belonged to the replaced text and would otherwise still be attached to
    // the new one.
    entry.transformOutput.reset();
    entry.tone = dictation.details.tone;
    entry.cleanupLevel = dictation.details.cleanupLevel;
    entry.words = BidiText::wordCount(dictation.text);
    // A retry keeps the length first measured: a stored 4200 stays, whatever the new dictation
    // says. A stored 0 is replaced.
    if (!(resent && entry.durationMs != 0))
        entry.durationMs = dictation.durationMs;
    if (historyId) {
        // The entry can point to one server copy only. The old one is deleted before its id is
        // overwritten, as it could not be named afterwards.
        if (entry.serverId && entry.serverId != historyId)
            if (auto sync = this->sync())
                sync->deleteOnServer(*entry.serverId);
        entry.serverId = historyId;
    }
    // An upload needs both a server id and sound. When there is a recording, the file name is not
    // set here but in writeWithAudio, as the entry is written.
    entry.needsUpload = entry.serverId.has_value() && !dictation.recording.empty();
    if (dictation.recording.empty())
        entry.audioFile.reset();

    persist(entry, AudioWrite {AudioWrite::Kind::delivered, dictation.recording});
    // The empty recording also drops one kept in m_recent from an earlier failure of the same
    // entry, so delivered sound is not held there.
    remember(entry, {});
    // Both texts start equal. They part when update applies a transform, and the last field is
    // what it returns to.
    m_lastDelivered = Delivered {entry.id, dictation.text, dictation.text, now};
    // While the mode is unknown the entry is only held, and flushPending tells the sync later.
    if (isKnown(m_ports.mode()) && entry.serverId && entry.needsUpload)
        if (auto sync = this->sync())
            sync->enqueue(entry.id, *entry.serverId, entry.createdAt);
    return entry.id;
}

void HistoryStore::saveFailed(const SavedRecording& recording)
{
    if (m_ports.mode() == LocalStorageMode::never) {
        // A failure without sound also clears the recording of an earlier one, so a retry cannot
        // send an older dictation in its place. The target made below has no entry id, as there is
        // no entry.
        if (recording.recording.empty())
            m_memoryRetry.reset();
        else
            m_memoryRetry = RetryTarget {.recording = recording.recording, .durationMs = recording.durationMs};
        return;
    }
    static_cast<void>(saveRecording(recording, HistoryStatus::failed));
}

std::optional<std::string> HistoryStore::saveCancelled(const SavedRecording& recording)
{
    if (m_ports.mode() == LocalStorageMode::never)
        return std::nullopt;
    return saveRecording(recording, HistoryStatus::cancelled);
}

// A retry that failed or was cancelled again updates its earlier entry instead of adding a second.
// If that entry is not found, the recording is saved as a new one.
std::optional<std::string> HistoryStore::saveRecording(const SavedRecording& recording, HistoryStatus status)
{
    if (recording.retryOf)
        if (std::optional<HistoryEntry> earlier = find(*recording.retryOf)) {
            // A delivered entry is not turned back into a failed or cancelled one. A cancelled
            // attempt then returns nothing, so no recovery is offered, while a failed one returns
            // the id of the unchanged entry.
            if (earlier->status == HistoryStatus::done) {
                if (status == HistoryStatus::cancelled)
                    return std::nullopt;
                return earlier->id;
            }
            earlier->status = status;
            // The keep kind leaves the stored recording as it is; only the status changes.
            persist(*earlier, AudioWrite {AudioWrite::Kind::keep, {}});
            std::vector<Bytes> kept = recording.recording;
            // Without new sound the recording in memory is carried over. It is copied first,
            // because remember erases the old element it comes from.
            if (kept.empty())
                if (const Recent* recent = recentOf(earlier->id))
                    kept = recent->recording;
            remember(*earlier, std::move(kept));
            return earlier->id;
        }

    HistoryEntry entry {.id = m_ports.newId(), .createdAt = m_ports.now()};
    entry.appName = recording.context.appId.empty() ? std::nullopt : std::optional(recording.context.appId);
    entry.siteHost = recording.context.site;
    entry.durationMs = recording.durationMs;
    entry.status = status;
    if (!recording.recording.empty())
        entry.audioFile = entry.id + ".pcm";
    persist(entry, AudioWrite {AudioWrite::Kind::pcm, recording.recording});
    remember(entry, recording.recording);
    return entry.id;
}

// The entry touched last may have been deleted since, so a failed lookup falls back to the newest
// one.
std::optional<HistoryEntry> HistoryStore::lastTouchedOrNewest()
{
    if (m_lastTouched)
        if (auto touched = find(*m_lastTouched))
            return touched;
    return newest([](const HistoryEntry&) { return true; });
}

// Text and retry are found separately, and both can be set. The retry looks only at the entry
// handled last: a delivery after a failure therefore hides that failure here, though latestFailed
// can still find it.
LatestDictation HistoryStore::latest()
{
    LatestDictation latest;
    if (m_ports.mode() == LocalStorageMode::never) {
        if (m_lastDelivered) {
            latest.text = m_lastDelivered->text;
            latest.textAt = m_lastDelivered->at;
            latest.textEntryId = m_lastDelivered->id;
        }
        latest.retry = m_memoryRetry;
        return latest;
    }
    const TimePoint now = m_ports.now();
    if (m_lastDelivered) {
        latest.text = m_lastDelivered->text;
        latest.textAt = m_lastDelivered->at;
        latest.textEntryId = m_lastDelivered->id;
    } else if (auto done = newest(isPastableEntry)) {
        latest.text = done->pasted();
        latest.textAt = done->createdAt;
        latest.textEntryId = done->id;
    }
    if (auto last = lastTouchedOrNewest(); last && offersRetry(*last, now))
        latest.retry = target(*last);
    return latest;
}

// Passes over newer deliveries and cancellations to reach a failure. The result is still empty if
// that entry's recording is gone, and older failures are not tried.
std::optional<RetryTarget> HistoryStore::latestFailed()
{
    if (m_ports.mode() == LocalStorageMode::never)
        return m_memoryRetry;
    const TimePoint now = m_ports.now();
    auto failed = newest([now](const HistoryEntry& entry) {
        return entry.status == HistoryStatus::failed && HistoryPolicy::canRetry(entry, now);
    });
    if (!failed)
        return std::nullopt;
    return target(*failed);
}

// The entry is checked against the current time at the call, so an id handed out earlier can stop
// working.
std::optional<RetryTarget> HistoryStore::recovery(const std::string& entryId)
{
    if (m_ports.mode() == LocalStorageMode::never)
        return std::nullopt;
    auto entry = find(entryId);
    if (!entry || !HistoryPolicy::canRecover(*entry, m_ports.now()))
        return std::nullopt;
    return target(*entry);
}

void HistoryStore::deleteServerCopy(const std::string& serverId)
{
    if (auto sync = this->sync())
        sync->deleteOnServer(serverId);
}

// Changes only the texts that are given, then brings the stored entry, m_recent, m_lastDelivered
// and the server copy into line. An unknown id is ignored.
void HistoryStore::update(const std::string& entryId, const std::optional<std::string>& raw,
    const std::optional<std::string>& cleaned, const std::optional<std::string>& final,
    const std::optional<std::string>& transformOutput, const std::optional<std::string>& transformId)
{
    if (m_ports.mode() == LocalStorageMode::never) {
        // Only the text delivered last can change in this mode. An empty transform brings back the
        // plain text saved in final.
        if (transformOutput && m_lastDelivered && m_lastDelivered->id == entryId)
            m_lastDelivered->text = transformOutput->empty() ? m_lastDelivered->final : *transformOutput;
        return;
    }
    std::optional<HistoryEntry> entry = find(entryId);
    if (!entry)
        return;
    if (raw)
        entry->raw = *raw;
    if (cleaned)
        entry->cleaned = *cleaned;
    if (final) {
        entry->final = *final;
        entry->words = BidiText::wordCount(*final);
    }
    std::optional<std::string> patchTransformId = transformId;
    // Compares with final after it may have been replaced above, so the order counts. If final is
    // "A" and the transform gives "A" as well, the entry is stored as having no transform.
    if (transformOutput && (transformOutput->empty() || *transformOutput == entry->final)) {
        // Back to the plain text: the service's copy loses its transform too.
        entry->transformOutput.reset();
        patchTransformId = std::string();
    } else if (transformOutput) {
        entry->transformOutput = transformOutput;
    }
    persist(*entry, AudioWrite {AudioWrite::Kind::keep, {}});
    const Recent* recent = recentOf(entry->id);
    // The recording is copied into the argument before remember erases its element; recent must
    // not be used after this call.
    remember(*entry, recent ? recent->recording : std::vector<Bytes>());
    // latest prefers m_lastDelivered to the stored entry, so without this it would go on returning
    // the old text.
    if (m_lastDelivered && m_lastDelivered->id == entryId) {
        m_lastDelivered->text = entry->pasted();
        m_lastDelivered->final = entry->final;
    }
    // A new transform output without a transform id or another changed text stays local, as the
    // patch has no field for the output.
    if (entry->serverId && (raw || cleaned || final || patchTransformId))
        if (auto sync = this->sync())
            sync->patchOnServer(*entry->serverId,
                HistoryPatch {.raw = raw, .cleaned = cleaned, .final = final, .transformId = patchTransformId});
}

// Follows the same sources as latest and target but does not load a recording, so the answer costs
// less than building one.
bool HistoryStore::canPasteLatest()
{
    if (m_ports.mode() == LocalStorageMode::never)
        return m_lastDelivered.has_value() || m_memoryRetry.has_value();
    if (m_lastDelivered)
        return true;
    if (newest(isPastableEntry))
        return true;
    auto last = lastTouchedOrNewest();
    if (!last || !HistoryPolicy::canSendAgain(*last, m_ports.now()))
        return false;
    if (const Recent* recent = recentOf(last->id); recent && !recent->recording.empty())
        return true;
    if (auto held = m_pending.find(last->id); held != m_pending.end()
        && held->second.audio.kind == AudioWrite::Kind::pcm && !held->second.audio.blocks.empty())
        return true;
    // Goes by the file name alone. AAC does not count, since target takes only raw PCM.
    return isKnown(m_ports.mode()) && last->audioFile && last->audioFile->ends_with(".pcm");
}

} // namespace zorvi
