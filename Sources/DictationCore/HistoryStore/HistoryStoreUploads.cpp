/*
 * Finds recordings that still need encoding or uploading, encodes them, and records how each
 * upload ended. Backend access runs on the io queue and AAC encoding outside it, so a slow encode
 * does not hold up reads and writes. Leftovers are encoded one per round, with queueLeftovers()
 * and encodeLeftovers() handing the remaining ids to each other. For a single upload,
 * uploadSource() tells whether the audio is ready, gone or still to be encoded, and
 * encodeForUpload() finishes the last case.
 */
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/IgnoringFailures.h"

#include "History/HistoryBackend.h"
#include "HistoryStore/HistoryQueue.h"
#include "Ports/AudioEncoderPort.h"

namespace zorvi {

// Walks the history page by page. With 450 entries the pages hold 200, 200 and 50, and the short
// one ends the loop; with 400, a third, empty page does. A failed read ends the walk but keeps
// what was collected so far.
HistoryStore::Owed HistoryStore::owed(HistoryBackend& backend)
{
    constexpr int pageSize = 200;
    Owed owed;
    std::optional<HistoryCursor> cursor;
    while (true) {
        std::vector<HistoryEntry> page;
        try {
            page = backend.listAfter(cursor, pageSize);
        } catch (...) {
            break;
        }
        if (page.empty())
            break;
        // The cursor carries the id as well as the date: entries sharing the
        // last date of a full page are still on the next one.
        cursor = HistoryCursor {page.back().createdAt, page.back().id};
        for (HistoryEntry& entry : page) {
            // The id is copied first because the upload branch below may move the whole entry
            // away. For the same reason the cursor is taken before this loop.
            if (awaitsEncoding(entry))
                owed.encodings.push_back(entry.id);
            if (entry.needsUpload && entry.serverId)
                owed.uploads.push_back(std::move(entry));
        }
        if (page.size() < static_cast<std::size_t>(pageSize))
            break;
    }
    return owed;
}

void HistoryStore::queueLeftovers(LeftoverEncoding pass)
{
    // Ends the chain when no ids are left or the store has gone.
    if (pass.ids.empty() || !pass.store.alive())
        return;
    if (const std::shared_ptr<HistoryQueue> queue = pass.encodeQueue.lock())
        queue->async([pass = std::move(pass)]() mutable { encodeLeftovers(std::move(pass)); });
}

void HistoryStore::encodeLeftovers(LeftoverEncoding pass)
{
    if (pass.ids.empty() || !pass.store.alive())
        return;
    const std::shared_ptr<HistoryQueue> io = pass.io.lock();
    if (!io)
        return;
    // Taken from the back, so ids {a, b, c} are handled as c, b, a.
    const std::string id = std::move(pass.ids.back());
    pass.ids.pop_back();
    HistoryBackend& backend = *pass.backend;
    // Read again: an upload may have encoded it, or the entry gone, since it was listed.
    const std::optional<Bytes> pcm = io->sync([&]() -> std::optional<Bytes> {
        const std::optional<HistoryEntry> entry = emptyOnFailure([&] { return backend.get(id); });
        if (!entry || !awaitsEncoding(*entry))
            return std::nullopt;
        return emptyOnFailure([&] { return backend.audio(id); });
    });
    // Stays empty when there was nothing to encode; the round then stores nothing and goes on to
    // the next id.
    std::optional<Bytes> aac;
    if (pcm && !pcm->empty())
        aac = pass.encoder->encodeAAC(*pcm);
    // The next step is queued from the io queue: a thread that holds its own
    // queue last, as the encode queue's would once the store went, cannot end it.
    io->async([pass = std::move(pass), id, aac = std::move(aac)]() mutable {
        if (aac)
            storeEncoded(*pass.backend, id, *aac);
        queueLeftovers(std::move(pass));
    });
}

// Reads the backend directly, so callers run it on the io queue. A read that throws counts as no
// audio and gives HistoryUploadGone.
HistoryStore::UploadSource HistoryStore::uploadSource(const std::string& id) const
{
    HistoryBackend& backend = *m_ports.backend.get();
    std::optional<HistoryEntry> entry;
    std::optional<Bytes> bytes;
    try {
        entry = backend.get(id);
        if (entry && entry->audioFile)
            bytes = backend.audio(id);
    } catch (...) {
        bytes.reset();
    }
    if (!entry || !entry->audioFile || !bytes || bytes->empty())
        return HistoryUploadAudio {HistoryUploadGone {}};
    if (entry->hasAAC())
        return HistoryUploadAudio {HistoryUploadAac {std::move(*bytes)}};
    return NeedsEncoding {std::move(*bytes)};
}

HistoryUploadAudio HistoryStore::encodeForUpload(const std::string& id) const
{
    // The entry is read afresh, since it may have been encoded or deleted while this job waited in
    // the encode queue.
    UploadSource source = m_ports.io->sync([&] { return uploadSource(id); });
    if (auto* ready = std::get_if<HistoryUploadAudio>(&source))
        return std::move(*ready);
    Bytes aac = m_ports.encoder->encodeAAC(std::get<NeedsEncoding>(source).pcm);
    // Waiting makes the sync try again later, whereas Gone makes it drop the upload.
    if (aac.empty())
        return HistoryUploadWaiting {};
    HistoryBackend& backend = *m_ports.backend.get();
    if (!m_ports.io->sync([&] { return storeEncoded(backend, id, aac); }))
        return HistoryUploadGone {};
    return HistoryUploadAac {std::move(aac)};
}

void HistoryStore::uploadFinished(const std::string& id)
{
    if (!isKnown(m_ports.mode()))
        return;
    // The entry is read again inside the job so that only the flag changes. If this fails,
    // needsUpload stays set and owed() lists the entry again.
    m_ports.io->async([backend = m_ports.backend.get(), id] {
        try {
            std::optional<HistoryEntry> entry = backend->get(id);
            if (entry && entry->needsUpload) {
                entry->needsUpload = false;
                backend->write(*entry, std::nullopt);
            }
        } catch (...) { }
    });
}

void HistoryStore::dropUpload(const std::string& id)
{
    if (!isKnown(m_ports.mode()))
        return;
    m_ports.io->async([backend = m_ports.backend.get(), id] {
        try {
            std::optional<HistoryEntry> entry = backend->get(id);
            if (entry) {
                entry->needsUpload = false;
                // Without an audio file, uploadSource() answers HistoryUploadGone for this entry
                // from now on.
                entry->audioFile.reset();
                backend->write(*entry, std::nullopt);
            }
        } catch (...) { }
    });
    std::erase_if(m_recent, [&](const Recent& recent) { return recent.entry.id == id; });
}

} // namespace zorvi
