/*
 * Queues uploads, text patches and deletions for the service and sends them one at a time from
 * tick(). Changes go before uploads, and a failed request waits out a growing delay before it is
 * tried again. Each upload passes through upload(), uploadRead() and uploadAnswered(), and each
 * change through send() and answered(). m_busy keeps a second regular request from starting, and
 * m_generation lets reset() disown answers still on their way. Deletions are also kept as
 * tombstones per account, from which loadOwner() rebuilds the queue.
 */
#include "HistoryStore/HistorySync.h"

#include "History/HistoryApiPort.h"
#include "History/HistoryPolicy.h"
#include "History/HistoryTombstones.h"
#include "HistoryStore/HistoryQueue.h"
#include "HistoryStore/HistoryStore.h"
#include "Support/Overloaded.h"

#include <algorithm>
#include <cmath>

namespace zorvi {

// A factory is needed because the store is given a shared pointer to the sync, which exists only
// after construction.
std::shared_ptr<HistorySync> HistorySync::make(Collaborators collaborators)
{
    auto sync = std::make_shared<HistorySync>(std::move(collaborators));
    if (auto store = sync->m_ports.store.lock())
        store->setSync(sync);
    return sync;
}

HistorySync::HistorySync(Collaborators collaborators)
    : m_ports(std::move(collaborators))
{ }

HistorySync::~HistorySync() = default;

// Attempts 1, 2 and 3 give 60, 120 and 240 s; attempt 7 would give 3840 s and is cut to 3600. Zero
// or less counts as the first attempt, and the cap also holds when the doubling overflows to
// infinity.
Seconds HistorySync::backoff(int attempt)
{
    const double doubled = firstRetry.count() * std::ldexp(1.0, std::max(attempt - 1, 0));
    return Seconds(std::min(doubled, maxRetry.count()));
}

// A tombstone without a server id stands for delete-all; loadOwner() translates it back the same
// way. Patches have none, so they do not outlive the queue.
std::optional<HistoryTombstone> HistorySync::tombstoneOf(const Change& change)
{
    if (const auto* single = std::get_if<Delete>(&change))
        return HistoryTombstone {single->serverId};
    if (std::holds_alternative<DeleteAll>(change))
        return HistoryTombstone {};
    return std::nullopt;
}

// Deletions do not ask this: they are sent even when cloud storage is off or the service has
// stopped uploads.
bool HistorySync::canSendUploadsAndPatches() const
{
    return m_ports.cloudStorageOn() && !m_stopped;
}

void HistorySync::add(Change change)
{
    // The number identifies the change when its answer arrives, as requests carry a copy and the
    // vector may have shifted by then.
    ++m_seq;
    std::optional<std::string> owner;
    if (auto tombstone = tombstoneOf(change)) {
        owner = m_ports.account();
        // With no account yet, the deletion is queued without an owner and has no tombstone until
        // loadOwner() assigns one.
        if (owner)
            m_ports.tombstones->add(*tombstone, *owner);
    }
    m_changes.push_back(Pending {m_seq, std::move(change), std::move(owner), 0, m_ports.now()});
}

void HistorySync::enqueue(const std::string& entryId, const std::string& serverId, TimePoint createdAt)
{
    // An entry already queued keeps its place, its attempts and its waiting time.
    const bool queued = std::any_of(m_uploads.begin(), m_uploads.end(), [&](const Upload& upload) {
        const auto* entry = std::get_if<FromEntry>(&upload.source);
        return entry && entry->entryId == entryId;
    });
    if (!queued)
        m_uploads.push_back(Upload {serverId, createdAt, FromEntry {entryId}, 0, m_ports.now()});
}

void HistorySync::enqueue(const std::string& serverId, const std::vector<Bytes>& recording, TimePoint createdAt)
{
    m_uploads.push_back(Upload {serverId, createdAt, FromMemory {recording}, 0, m_ports.now()});
    // Applied after the insertion: an eleventh recording pushes out the one queued first. Uploads
    // read from stored entries are neither counted nor removed.
    while (static_cast<std::size_t>(std::count_if(m_uploads.begin(), m_uploads.end(), isMemory)) > memoryUploadCap)
        m_uploads.erase(std::find_if(m_uploads.begin(), m_uploads.end(), isMemory));
}

void HistorySync::deleteOnServer(const std::string& serverId)
{
    m_goneServerIds.insert(serverId);
    // Uploads and patches still queued for this copy are pointless once it is to be deleted, and
    // an upload sent afterwards could bring its audio back.
    removeUploads(serverId);
    std::erase_if(m_changes, [&](const Pending& pending) {
        const auto* patch = std::get_if<Patch>(&pending.change);
        return patch && patch->serverId == serverId;
    });
    add(Delete {serverId});
}

void HistorySync::deleteAllOnServer()
{
    // Uploads are dropped even when no account is known; only the deletion itself needs one.
    m_uploads.clear();
    const auto account = m_ports.account();
    if (!account)
        return;
    m_deleteAllAt = m_ports.now();
    // The delete-all covers this account's single deletions, so they leave the queue along with
    // the patches. Deletions owned by another account stay.
    std::erase_if(m_changes, [&](const Pending& pending) { return isPatch(pending) || pending.owner == account; });
    add(DeleteAll {});
}

void HistorySync::patchOnServer(const std::string& serverId, const HistoryPatch& patch)
{
    // A correction made while sending is off is dropped, not kept for later.
    if (canSendUploadsAndPatches())
        add(Patch {serverId, patch});
}

void HistorySync::forgetStoredUploads()
{
    // Recordings held in memory stay queued, since they do not depend on stored entries.
    std::erase_if(m_uploads, [](const Upload& upload) { return !isMemory(upload); });
}

void HistorySync::reset()
{
    m_goneServerIds.clear();
    m_deleteAllAt.reset();
    m_uploads.clear();
    m_changes.clear();
    m_stopped = false;
    m_busy = false;
    // Answers to requests sent before this point no longer match and leave the new state alone.
    // Tombstones are not touched, so the next loadOwner() queues the account's unconfirmed
    // deletions again.
    ++m_generation;
    m_ownerLoaded = false;
    m_currentOwner.reset();
}

void HistorySync::loadOwner()
{
    const auto account = m_ports.account();
    // m_ownerLoaded tells "not loaded yet" from "loaded with no account", which m_currentOwner
    // alone cannot.
    if (m_ownerLoaded && m_currentOwner == account)
        return;
    m_ownerLoaded = true;
    m_currentOwner = account;
    if (!account)
        return;
    // Deletions made before the account was known become its own.
    for (Pending& pending : m_changes)
        if (!isPatch(pending) && !pending.owner) {
            pending.owner = account;
            // Patches were filtered out above, so tombstoneOf() has a value here.
            m_ports.tombstones->add(*tombstoneOf(pending.change), *account);
        }
    for (const HistoryTombstone& tombstone : m_ports.tombstones->pending(*account)) {
        Change change = tombstone.serverId ? Change(Delete {*tombstone.serverId}) : Change(DeleteAll {});
        // A deletion made in this session is already queued and also has a tombstone; without this
        // check it would be sent twice.
        const bool queued = std::any_of(m_changes.begin(), m_changes.end(),
            [&](const Pending& pending) { return pending.change == change && pending.owner == account; });
        if (!queued)
            m_changes.push_back(Pending {++m_seq, std::move(change), account, 0, m_ports.now()});
    }
}

// The clean-up steps run even while a request is under way; only sending waits for m_busy.
void HistorySync::tick()
{
    loadOwner();
    const TimePoint now = m_ports.now();
    if (!canSendUploadsAndPatches())
        std::erase_if(m_changes, isPatch);
    std::erase_if(m_uploads,
        [&](const Upload& upload) { return isMemory(upload) && Seconds(now - upload.createdAt) > memoryUploadMaxAge; });
    if (m_busy)
        return;
    const auto account = m_ports.account();
    for (const Pending& pending : m_changes) {
        // A change waiting for its retry does not hold up those behind it.
        if (pending.nextAt > now)
            continue;
        // Deletions of another account are skipped but stay queued, to be sent when that account
        // is signed in again.
        if (isPatch(pending) ? canSendUploadsAndPatches() : pending.owner == account) {
            send(pending, Send::regular, {});
            return;
        }
    }
    if (!canSendUploadsAndPatches())
        return;
    // Each round either starts one upload or drops one that is past the retention time, so the
    // loop ends.
    while (true) {
        auto due = std::find_if(
            m_uploads.begin(), m_uploads.end(), [&](const Upload& upload) { return upload.nextAt <= now; });
        if (due == m_uploads.end())
            return;
        if (Seconds(now - due->createdAt) <= HistoryPolicy::audioRetention) {
            upload(*due);
            return;
        }
        // Copied because erasing invalidates `due`, while the entry id is still needed.
        const Upload stale = *due;
        m_uploads.erase(due);
        if (const auto* entry = std::get_if<FromEntry>(&stale.source))
            if (auto store = m_ports.store.lock())
                store->dropUpload(entry->entryId);
    }
}

void HistorySync::send(const Pending& pending, Send kind, std::function<void()> then)
{
    // A flush leaves m_busy alone: several of its requests run side by side, and none of them may
    // mark a regular request as finished.
    if (kind == Send::regular)
        m_busy = true;
    HistoryApiPort::Completion completion
        = [this, token = m_guard.token(), generation = m_generation, pending, kind, then](HistoryApiResult result) {
              if (token.alive())
                  answered(generation, pending, kind, result);
              // Runs even when the sync has gone, so that a flush can still count its answers.
              if (then)
                  then();
          };
    std::visit(Overloaded {
                   [&](const Delete& single) { m_ports.api->deleteEntry(single.serverId, completion); },
                   [&](const Patch& patch) { m_ports.api->patch(patch.serverId, patch.patch, completion); },
                   [&](const DeleteAll&) { m_ports.api->deleteAll(completion); },
               },
        pending.change);
}

void HistorySync::answered(int generation, const Pending& pending, Send kind, HistoryApiResult result)
{
    const bool settled = result == HistoryApiResult::ok || result == HistoryApiResult::rejected;
    // The service has the deletion even when it belongs to an earlier sign-in.
    if (settled && pending.owner)
        if (auto tombstone = tombstoneOf(pending.change))
            m_ports.tombstones->remove(*tombstone, *pending.owner);
    // m_busy is not cleared on this path, because after a reset it may belong to a newer request.
    if (generation != m_generation)
        return;
    if (kind == Send::regular)
        m_busy = false;
    auto queued = std::find_if(
        m_changes.begin(), m_changes.end(), [&](const Pending& candidate) { return candidate.seq == pending.seq; });
    // The change can have left the queue while its request was running, for instance through
    // deleteAllOnServer().
    if (queued == m_changes.end())
        return;
    if (result == HistoryApiResult::failed) {
        ++queued->attempts;
        queued->nextAt = m_ports.now() + std::chrono::duration_cast<TimePoint::duration>(backoff(queued->attempts));
        return;
    }
    // This answer is not settled, so a deletion leaves the queue here but keeps its tombstone, and
    // a later loadOwner() can queue it again.
    if (result == HistoryApiResult::cloudStorageOff)
        m_stopped = true;
    m_changes.erase(queued);
}

// Gets the audio off the main thread according to its source, then brings the result back to
// uploadRead() through onMain. The jobs hold the store weakly, so a queued upload does not keep it
// alive.
void HistorySync::upload(const Upload& upload)
{
    m_busy = true;
    const int generation = m_generation;
    auto handle = m_guard.weakly(
        [this, upload, generation](const HistoryUploadAudio& audio) { uploadRead(upload, audio, generation); });
    auto post = [onMain = m_ports.onMain, handle](
                    HistoryUploadAudio audio) { onMain([handle, audio = std::move(audio)] { handle(audio); }); };
    std::weak_ptr<HistoryStore> weakStore = m_ports.store;
    std::visit(Overloaded {
                   [&](const FromEntry& entry) {
                       m_ports.io->async([weakStore, id = entry.entryId, post] {
                           auto store = weakStore.lock();
                           if (!store)
                               return post(HistoryUploadGone {});
                           HistoryStore::UploadSource source = store->uploadSource(id);
                           if (auto* ready = std::get_if<HistoryUploadAudio>(&source))
                               return post(std::move(*ready));
                           // Only audio that still needs encoding moves on to the encode queue;
                           // anything else was answered above.
                           store->encodeQueue()->async([weakStore, id, post] {
                               auto store = weakStore.lock();
                               post(store ? store->encodeForUpload(id) : HistoryUploadAudio {HistoryUploadGone {}});
                           });
                       });
                   },
                   [&](const FromMemory& memory) {
                       // With the store gone there is no encoder to use, so the upload is put off
                       // through the waiting path.
                       auto store = weakStore.lock();
                       if (!store)
                           return uploadRead(upload, HistoryUploadWaiting {}, generation);
                       store->encodeQueue()->async([weakStore, chunks = memory.chunks, post] {
                           auto store = weakStore.lock();
                           std::optional<Bytes> aac = store ? store->encode(chunks) : std::nullopt;
                           post(
                               aac ? HistoryUploadAudio {HistoryUploadAac {std::move(*aac)}} : HistoryUploadWaiting {});
                       });
                   },
                   [&](const FromMemoryAac& encoded) {
                       // Already encoded by an earlier attempt, so the store is not needed.
                       m_ports.io->async([m4a = encoded.m4a, post] { post(HistoryUploadAac {m4a}); });
                   },
               },
        upload.source);
}

void HistorySync::uploadRead(const Upload& upload, HistoryUploadAudio audio, int generation)
{
    // m_busy stays as it is: reset() has cleared it, and a newer request may have set it since.
    if (generation != m_generation)
        return;
    if (std::holds_alternative<HistoryUploadWaiting>(audio)) {
        m_busy = false;
        retryLater(upload.serverId);
        return;
    }
    if (std::holds_alternative<HistoryUploadGone>(audio)) {
        m_busy = false;
        removeUploads(upload.serverId);
        return;
    }
    Bytes m4a = std::move(std::get<HistoryUploadAac>(audio).m4a);
    if (std::holds_alternative<FromMemory>(upload.source)) {
        // Encoded once: a retry sends the same bytes.
        auto queued = std::find_if(m_uploads.begin(), m_uploads.end(),
            [&](const Upload& candidate) { return candidate.serverId == upload.serverId; });
        // The recording may have been removed while it was being encoded; the bytes are then sent
        // without being kept for a retry.
        if (queued != m_uploads.end())
            queued->source = FromMemoryAac {m4a};
    }
    m_ports.api->uploadAudio(
        upload.serverId, m4a, [this, token = m_guard.token(), generation, upload](HistoryApiResult result) {
            if (token.alive() && generation == m_generation)
                uploadAnswered(upload, result);
        });
}

// Ok and rejected both end the upload, as repeating a rejected one is not attempted. After
// cloudStorageOff it stays queued with its attempts unchanged, and tick() leaves it alone until
// settingsChanged() lifts the stop.
void HistorySync::uploadAnswered(const Upload& upload, HistoryApiResult result)
{
    m_busy = false;
    switch (result) {
    case HistoryApiResult::failed:
        retryLater(upload.serverId);
        return;
    case HistoryApiResult::cloudStorageOff:
        m_stopped = true;
        return;
    case HistoryApiResult::ok:
    case HistoryApiResult::rejected:
        removeUploads(upload.serverId);
        if (const auto* entry = std::get_if<FromEntry>(&upload.source))
            if (auto store = m_ports.store.lock())
                store->uploadFinished(entry->entryId);
        return;
    }
}

void HistorySync::retryLater(const std::string& serverId)
{
    auto queued = std::find_if(
        m_uploads.begin(), m_uploads.end(), [&](const Upload& upload) { return upload.serverId == serverId; });
    // A deletion may have removed the upload while its audio was read or sent.
    if (queued == m_uploads.end())
        return;
    ++queued->attempts;
    queued->nextAt = m_ports.now() + std::chrono::duration_cast<TimePoint::duration>(backoff(queued->attempts));
}

void HistorySync::removeUploads(const std::string& serverId)
{
    std::erase_if(m_uploads, [&](const Upload& upload) { return upload.serverId == serverId; });
}

// Sends without regard to nextAt, so deletions waiting for a retry go out too. The completion runs
// whatever the answers are, and at once when there is nothing to send.
void HistorySync::flushDeletes(std::function<void()> completion)
{
    loadOwner();
    const auto account = m_ports.account();
    // Copies, because answered() erases from m_changes as the answers come in.
    std::vector<Pending> deletions;
    for (const Pending& pending : m_changes)
        if (!isPatch(pending) && pending.owner == account)
            deletions.push_back(pending);
    if (deletions.empty()) {
        completion();
        return;
    }
    // Shared by all the callbacks: with two deletions the count goes from 2 to 1 to 0, and only
    // the last answer runs the completion.
    auto remaining = std::make_shared<std::size_t>(deletions.size());
    auto done = std::make_shared<std::function<void()>>(std::move(completion));
    for (const Pending& pending : deletions)
        send(pending, Send::flush, [remaining, done] {
            if (--*remaining == 0)
                (*done)();
        });
}

std::optional<TimePoint> HistorySync::serverRowsHiddenBefore()
{
    const auto account = m_ports.account();
    const bool queued = std::any_of(m_changes.begin(), m_changes.end(), [&](const Pending& pending) {
        // A delete-all without an owner counts as well, as loadOwner() would give it to the
        // account signed in.
        return std::holds_alternative<DeleteAll>(pending.change) && (!pending.owner || pending.owner == account);
    });
    // The stored tombstones cover a delete-all that is not in the queue, such as one from an
    // earlier run before loadOwner() has read it.
    bool stored = false;
    if (account) {
        const auto tombstones = m_ports.tombstones->pending(*account);
        stored = std::find(tombstones.begin(), tombstones.end(), HistoryTombstone {}) != tombstones.end();
    }
    if (queued || stored)
        return TimePoint::max();
    // Once the delete-all is confirmed, only rows up to the moment it was requested stay hidden
    // and newer ones show. Empty when none was requested since the last reset.
    return m_deleteAllAt;
}

// Counts queued deletions of every account, including those still without an owner.
std::size_t HistorySync::pendingDeletes() const
{
    return static_cast<std::size_t>(
        std::count_if(m_changes.begin(), m_changes.end(), [](const Pending& pending) { return !isPatch(pending); }));
}

} // namespace zorvi
