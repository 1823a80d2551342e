/*
 * Keeps the dictation history in a backend, with two stores in memory beside it: m_pending holds
 * writes while the storage mode is unknown, and m_recent holds the entries handled last. persist
 * chooses between them by mode, and tick later opens the backend, binds the account, writes what
 * was held and applies retention, in that order. Reads wait on the io queue, so they see the
 * writes queued before them. A delivered recording is first written raw, then encoded on the
 * encode queue and stored again as AAC through the io queue.
 */
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/IgnoringFailures.h"

#include "History/HistoryBackend.h"
#include "History/HistoryPolicy.h"
#include "HistoryStore/HistoryQueue.h"
#include "HistoryStore/HistorySyncPort.h"
#include "Ports/AudioEncoderPort.h"

#include <algorithm>

namespace zorvi {

namespace {

Bytes joined(const std::vector<Bytes>& blocks)
{
    Bytes all;
    for (const Bytes& block : blocks)
        all.insert(all.end(), block.begin(), block.end());
    return all;
}

std::vector<Bytes> cut(const Bytes& bytes)
{
    std::vector<Bytes> blocks;
    // The min keeps the last block inside the buffer: 7000 bytes give blocks of 3200, 3200 and
    // 600. Empty input gives no blocks, which target reads as no recording.
    for (std::size_t start = 0; start < bytes.size(); start += HistoryStore::chunkBytes) {
        const auto end
            = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), start + HistoryStore::chunkBytes));
        blocks.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start), end);
    }
    return blocks;
}

std::size_t byteCount(const std::vector<Bytes>& blocks)
{
    std::size_t count = 0;
    for (const Bytes& block : blocks)
        count += block.size();
    return count;
}

// Turns an empty recording into no value, so that the backend is handed "no audio" rather than
// audio of zero bytes.
std::optional<Bytes> someAudio(Bytes audio)
{
    if (audio.empty())
        return std::nullopt;
    return audio;
}

} // namespace

HistoryStore::HistoryStore(Collaborators collaborators)
    : m_ports(std::move(collaborators))
{ }

HistoryStore::~HistoryStore() = default;

// False both for the never mode and for a mode not loaded yet, since an empty optional equals
// neither value. Callers use it to decide whether the backend may be read.
bool HistoryStore::isKnown(std::optional<LocalStorageMode> mode)
{
    return mode == LocalStorageMode::store || mode == LocalStorageMode::day;
}

// The backend is asked first, then the held entries, then the recent ones. The memory copies still
// answer while the mode is unknown, and also when the backend read fails or finds nothing.
std::optional<HistoryEntry> HistoryStore::find(const std::string& id)
{
    if (isKnown(m_ports.mode())) {
        HistoryBackend& backend = *m_ports.backend.get();
        auto stored = m_ports.io->sync([&] { return emptyOnFailure([&] { return backend.get(id); }); });
        if (stored)
            return stored;
    }
    if (auto held = m_pending.find(id); held != m_pending.end())
        return held->second.entry;
    if (const Recent* recent = recentOf(id))
        return recent->entry;
    return std::nullopt;
}

// Once the backend lists anything, it alone decides: if none of its 50 listed entries matches, the
// result is empty and memory is not searched. Memory counts only when the mode is unknown or
// never, or when the list came back empty or failed.
std::optional<HistoryEntry> HistoryStore::newest(const std::function<bool(const HistoryEntry&)>& where)
{
    if (isKnown(m_ports.mode())) {
        HistoryBackend& backend = *m_ports.backend.get();
        auto stored = m_ports.io->sync(
            [&] { return emptyOnFailure([&] { return backend.list(std::nullopt, 50, std::nullopt); }); });
        if (!stored.empty()) {
            auto found = std::find_if(stored.begin(), stored.end(), where);
            if (found == stored.end())
                return std::nullopt;
            return *found;
        }
    }
    std::vector<const HistoryEntry*> candidates;
    for (const auto& [id, held] : m_pending)
        candidates.push_back(&held.entry);
    for (const Recent& recent : m_recent)
        candidates.push_back(&recent.entry);
    // An entry can be in both places with the same createdAt. The stable sort then keeps the held
    // copy ahead of the recent one, because the held ones were added first.
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const HistoryEntry* left, const HistoryEntry* right) { return left->createdAt > right->createdAt; });
    for (const HistoryEntry* candidate : candidates)
        if (where(*candidate))
            return *candidate;
    return std::nullopt;
}

// Takes the recording from the cheapest place that has it: m_recent, then m_pending, then the
// backend. A held delivered recording is passed over, as only the pcm kind is kept for a retry,
// and a stored file counts only while it is raw, because AAC could not be cut into PCM blocks.
std::optional<RetryTarget> HistoryStore::target(const HistoryEntry& entry)
{
    std::vector<Bytes> recording;
    const Recent* recent = recentOf(entry.id);
    auto held = m_pending.find(entry.id);
    if (recent && !recent->recording.empty()) {
        recording = recent->recording;
    } else if (held != m_pending.end() && held->second.audio.kind == AudioWrite::Kind::pcm) {
        recording = held->second.audio.blocks;
    } else if (isKnown(m_ports.mode()) && entry.audioFile && entry.audioFile->ends_with(".pcm")) {
        HistoryBackend& backend = *m_ports.backend.get();
        auto stored = m_ports.io->sync([&] { return emptyOnFailure([&] { return backend.audio(entry.id); }); });
        if (stored)
            recording = cut(*stored);
    }
    // Without sound there is nothing to send again, so an entry that otherwise qualifies still
    // gives no target.
    if (recording.empty())
        return std::nullopt;
    return RetryTarget {.entryId = entry.id, .recording = std::move(recording), .durationMs = entry.durationMs};
}

const HistoryStore::Recent* HistoryStore::recentOf(const std::string& id) const
{
    auto found
        = std::find_if(m_recent.begin(), m_recent.end(), [&](const Recent& recent) { return recent.entry.id == id; });
    return found == m_recent.end() ? nullptr : &*found;
}

// Puts the entry at the front, removing its older copy first so that an id occurs once. With a
// capacity of 2, remembering A, B and then C leaves C and B. The entry must not refer into
// m_recent, since the erase comes before it is copied.
void HistoryStore::remember(const HistoryEntry& entry, std::vector<Bytes> recording)
{
    std::erase_if(m_recent, [&](const Recent& recent) { return recent.entry.id == entry.id; });
    m_recent.insert(m_recent.begin(), Recent {entry, std::move(recording)});
    if (m_recent.size() > recentCapacity)
        m_recent.resize(recentCapacity);
    m_lastTouched = entry.id;
}

// Clears the memory traces of one entry, so that neither the latest text nor the retry lookup
// leads back to it. m_pending and the backend are not touched here.
void HistoryStore::forget(const std::string& id)
{
    std::erase_if(m_recent, [&](const Recent& recent) { return recent.entry.id == id; });
    if (m_lastTouched == id)
        m_lastTouched.reset();
    if (m_lastDelivered && m_lastDelivered->id == id)
        m_lastDelivered.reset();
}

// Drops everything tied to the user's dictations, but leaves the flags for opening, binding and
// retention to the caller.
void HistoryStore::clearSession()
{
    m_recent.clear();
    m_pending.clear();
    m_lastTouched.reset();
    m_lastDelivered.reset();
    m_memoryRetry.reset();
}

// The mode decides where the entry goes: held in m_pending while unknown, queued for the backend
// in store and day, and kept nowhere in never. The listener is told in each case.
void HistoryStore::persist(const HistoryEntry& entry, AudioWrite audio)
{
    const auto mode = m_ports.mode();
    if (!mode) {
        // An edit with the keep kind changes only the held entry. Replacing the whole pair would
        // lose the recording that still waits to be written with it.
        auto held = m_pending.find(entry.id);
        if (held != m_pending.end() && audio.kind == AudioWrite::Kind::keep)
            held->second.entry = entry;
        else
            m_pending.insert_or_assign(entry.id, Held {entry, std::move(audio)});
        capPendingAudio();
    } else if (mode != LocalStorageMode::never) {
        queueWrite(entry, std::move(audio));
    }
    notifyChange();
}

void HistoryStore::notifyChange()
{
    if (!m_onChange)
        return;
    // Through the io queue, so that the listener hears of the change after the write queued before it.
    std::function<void()> tell = m_guard.weakly([this] {
        if (m_onChange)
            m_onChange();
    });
    m_ports.io->async([onMain = m_ports.onMain, tell = std::move(tell)] { onMain(tell); });
}

// Takes recordings from the oldest held entries until the total fits. Three recordings of
// 2,000,000 bytes make 6,000,000, which is over 4,800,000; dropping the oldest leaves 4,000,000,
// and the other two stay.
void HistoryStore::capPendingAudio()
{
    std::size_t total = 0;
    std::vector<Held*> withAudio;
    for (auto& [id, held] : m_pending) {
        total += byteCount(held.audio.blocks);
        if (!held.audio.blocks.empty())
            withAudio.push_back(&held);
    }
    std::stable_sort(withAudio.begin(), withAudio.end(),
        [](const Held* left, const Held* right) { return left->entry.createdAt < right->entry.createdAt; });
    for (Held* oldest : withAudio) {
        if (total <= pendingAudioLimit)
            break;
        total -= byteCount(oldest->audio.blocks);
        // The kind stays as it was. With no blocks left, the later flush writes the entry without
        // audio and queues no encoding.
        oldest->audio.blocks.clear();
        // The entry keeps its texts but no longer claims a recording or an upload.
        oldest->entry.audioFile.reset();
        oldest->entry.needsUpload = false;
        std::erase_if(m_recent, [&](Recent& recent) {
            if (recent.entry.id == oldest->entry.id)
                recent.recording.clear();
            return false;
        });
    }
}

// A delivered recording is written twice: raw at once, so that it is on disk even if the process
// ends before the encoding is done, then as AAC. The tasks capture what they use and not the store
// itself.
void HistoryStore::queueWrite(const HistoryEntry& entry, AudioWrite audio)
{
    std::shared_ptr<HistoryBackend> backend = m_ports.backend;
    Bytes recording;
    // The blocks are joined before the next statement moves audio away. For the other kinds the
    // recording stays empty, and the encoding below is skipped.
    if (audio.kind == AudioWrite::Kind::delivered)
        recording = joined(audio.blocks);
    m_ports.io->async([backend, entry, audio = std::move(audio)] { write(*backend, entry, audio); });
    if (recording.empty())
        return;
    m_ports.encodeQueue->async([backend, encoder = m_ports.encoder.get(), io = m_ports.io.get(), id = entry.id,
                                   recording = std::move(recording)] {
        Bytes aac = encoder->encodeAAC(recording);
        // Goes back to the io queue because the backend is used there only. By then the raw write
        // queued above has had its turn.
        io->async([backend, id, aac = std::move(aac)] { storeEncoded(*backend, id, aac); });
    });
}

std::optional<Bytes> HistoryStore::encode(const std::vector<Bytes>& recording) const
{
    Bytes aac = m_ports.encoder->encodeAAC(joined(recording));
    if (aac.empty())
        return std::nullopt;
    return aac;
}

// Any exception ends here, so a failed write cannot disturb the later work on the queue.
void HistoryStore::write(HistoryBackend& backend, const HistoryEntry& entry, const AudioWrite& audio)
{
    try {
        switch (audio.kind) {
        case AudioWrite::Kind::pcm:
            backend.write(entry, someAudio(joined(audio.blocks)));
            return;
        // The caller's copy may be older than the stored entry: it can still say "x.pcm" after
        // storeEncoded has made it "x.m4a". The file name is therefore taken from the backend at
        // the moment of writing, or the text change would point to audio that was replaced.
        case AudioWrite::Kind::keep: {
            HistoryEntry kept = entry;
            const std::optional<HistoryEntry> stored = emptyOnFailure([&] { return backend.get(entry.id); });
            if (stored)
                kept.audioFile = stored->audioFile;
            backend.write(kept, std::nullopt);
            return;
        }
        case AudioWrite::Kind::delivered:
            writeWithAudio(backend, entry, audio.blocks);
            return;
        }
    } catch (...) { }
}

// The file name is set here from the bytes actually present, replacing whatever the entry said
// before. The ".pcm" ending matters later, as awaitsEncoding recognises by it that AAC is still
// owed.
void HistoryStore::writeWithAudio(HistoryBackend& backend, HistoryEntry entry, const std::vector<Bytes>& blocks)
{
    std::optional<Bytes> audio = someAudio(joined(blocks));
    entry.audioFile = audio ? std::optional<std::string>(entry.id + ".pcm") : std::nullopt;
    ignoringFailures([&] { backend.write(entry, audio); });
}

// Returns false only when the entry cannot be read, for example because it was deleted during the
// encoding. True means that the entry was found, not that the AAC was written.
bool HistoryStore::storeEncoded(HistoryBackend& backend, const std::string& id, const Bytes& aac)
{
    std::optional<HistoryEntry> entry = emptyOnFailure([&] { return backend.get(id); });
    if (!entry)
        return false;
    // The entry is read again and checked because it may have changed while the encoder ran. One
    // that is already encoded, lost its audio or is no longer done is left alone.
    if (!awaitsEncoding(*entry))
        return true;
    try {
        if (!aac.empty()) {
            entry->audioFile = id + ".m4a";
            backend.write(*entry, aac);
        } else if (!entry->needsUpload) {
            // Without AAC the raw recording stays only for an upload still owed.
            entry->audioFile.reset();
            backend.write(*entry, std::nullopt);
        }
    } catch (...) { }
    return true;
}

// Failed and cancelled entries also have a ".pcm" file, but they must keep it raw for a retry, so
// the status is tested too.
bool HistoryStore::awaitsEncoding(const HistoryEntry& entry)
{
    return entry.status == HistoryStatus::done && entry.audioFile == entry.id + ".pcm";
}

// The flag is set before the tick, since tick opens the backend only once it is set.
void HistoryStore::start()
{
    m_started = true;
    tick();
}

// Stays true while a failed opening waits for its next try, because m_nextOpenAt is not consulted
// here.
bool HistoryStore::awaitsTick() const
{
    if (!m_pending.empty())
        return true;
    const auto mode = m_ports.mode();
    return mode && *mode != LocalStorageMode::never && m_started && !m_openedOnDisk;
}

// The order matters because the steps share the io queue: opening is queued before binding, and
// both before the held writes. While the mode is unknown nothing happens, and held entries go on
// waiting.
void HistoryStore::tick()
{
    const auto mode = m_ports.mode();
    if (!mode)
        return;
    const TimePoint now = m_ports.now();
    if (*mode != LocalStorageMode::never) {
        if (m_started && !m_openedOnDisk && now >= m_nextOpenAt) {
            // Set before the opening has run, so that a further tick does not queue a second one.
            // The callback in openAndSeed clears it again on failure.
            m_openedOnDisk = true;
            openAndSeed();
        }
        // Binding is queued only when the account differs from the last one bound. Without an
        // account the earlier binding stays.
        if (auto account = m_ports.account(); account && account != m_boundOwner) {
            m_boundOwner = account;
            m_ports.io->async([backend = m_ports.backend.get(), owner = *account] {
                ignoringFailures([&] { static_cast<void>(backend->bind(owner)); });
            });
        }
    }
    // Comes before the check below, so held entries are written as soon as the mode is known,
    // whatever the retention timer says.
    flushPending(*mode);
    // Retention runs at the first tick with a known mode, after each change of mode, and otherwise
    // once per recheckInterval.
    if (mode == m_checkedMode && m_checkedAt && now < *m_checkedAt + HistoryPolicy::recheckInterval)
        return;
    m_checkedMode = mode;
    m_checkedAt = now;
    runRetention(*mode, now);
}

// Applies the mode's limits to the backend and to m_recent together. Otherwise a lookup could
// still find in memory what was just deleted from disk.
void HistoryStore::runRetention(LocalStorageMode mode, TimePoint now)
{
    std::shared_ptr<HistoryBackend> backend = m_ports.backend;
    const TimePoint audioCutoff = HistoryPolicy::audioCutoff(now);
    const TimePoint dayCutoff = HistoryPolicy::dayCutoff(now);
    const auto dropRecentBefore = [this](TimePoint cutoff) {
        std::erase_if(m_recent, [&](const Recent& recent) { return recent.entry.createdAt < cutoff; });
    };
    switch (mode) {
    // Only old audio leaves the backend and the texts stay. The recent copy is dropped whole,
    // since find can read the entry from the backend.
    case LocalStorageMode::store:
        m_ports.io->async([backend, audioCutoff] { ignoringFailures([&] { backend->deleteAudio(audioCutoff); }); });
        dropRecentBefore(audioCutoff);
        return;
    case LocalStorageMode::day:
        m_ports.io->async([backend, audioCutoff, dayCutoff] {
            ignoringFailures([&] { backend->deleteEntries(dayCutoff); });
            ignoringFailures([&] { backend->deleteAudio(audioCutoff); });
        });
        dropRecentBefore(dayCutoff);
        return;
    // m_lastDelivered and m_memoryRetry are kept, because pasting and retrying work from them
    // alone in this mode.
    case LocalStorageMode::never:
        m_ports.io->async([backend] { ignoringFailures([&] { backend->deleteAll(); }); });
        m_recent.clear();
        m_lastTouched.reset();
        if (auto sync = this->sync())
            sync->forgetStoredUploads();
        return;
    }
}

// Opens the backend on the io queue, then reports to the main thread through onMain, where uploads
// still owed are handed to the sync. Encodings left over are queued separately.
void HistoryStore::openAndSeed()
{
    enum class Outcome { opened, reset, failed };
    auto opened = m_guard.weakly([this](Outcome outcome, const std::vector<HistoryEntry>& waiting) {
        // A reset is also a successful opening, so both listeners are called, the reset one first.
        if (outcome == Outcome::reset && m_onReset)
            m_onReset();
        if (outcome == Outcome::failed) {
            // Clearing the flag and moving the time lets a tick at least 60 seconds later try
            // again.
            m_openedOnDisk = false;
            m_nextOpenAt = m_ports.now() + std::chrono::seconds(60);
        } else if (m_onOpened) {
            m_onOpened();
        }
        if (auto sync = this->sync())
            for (const HistoryEntry& entry : waiting)
                sync->enqueue(entry.id, *entry.serverId, entry.createdAt);
    });
    LeftoverEncoding leftovers {
        .backend = m_ports.backend,
        .encoder = m_ports.encoder,
        .io = m_ports.io.get(),
        .encodeQueue = m_ports.encodeQueue.get(),
        .store = m_guard.token(),
    };
    m_ports.io->async([backend = m_ports.backend.get(), onMain = m_ports.onMain, opened = std::move(opened),
                          leftovers = std::move(leftovers)]() mutable {
        Outcome outcome = Outcome::failed;
        Owed waiting;
        try {
            outcome = backend->open() == HistoryOpenResult::reset ? Outcome::reset : Outcome::opened;
            // Inside the same try as the opening: if this read throws, the opening counts as
            // failed and is repeated, and no uploads are passed on.
            waiting = owed(*backend);
        } catch (...) {
            outcome = Outcome::failed;
        }
        onMain([opened, outcome, uploads = std::move(waiting.uploads)] { opened(outcome, uploads); });
        // Off the way of opening and of the first dictation: one recording at a time, oldest first.
        leftovers.ids = std::move(waiting.encodings);
        queueLeftovers(std::move(leftovers));
    });
}

// Empties m_pending before queueing anything. In the never mode the held entries are simply
// dropped.
void HistoryStore::flushPending(LocalStorageMode mode)
{
    if (m_pending.empty())
        return;
    std::vector<Held> held;
    for (auto& [id, pair] : m_pending)
        held.push_back(std::move(pair));
    m_pending.clear();
    // The map is ordered by id, so the entries are sorted to be written oldest first.
    std::stable_sort(held.begin(), held.end(),
        [](const Held& left, const Held& right) { return left.entry.createdAt < right.entry.createdAt; });
    if (mode == LocalStorageMode::never)
        return;
    for (Held& pair : held) {
        queueWrite(pair.entry, std::move(pair.audio));
        // saveDelivered leaves the sync out while the mode is unknown, so it is told here, after
        // the write is queued that puts the recording where the upload can find it.
        if (pair.entry.needsUpload && pair.entry.serverId)
            if (auto sync = this->sync())
                sync->enqueue(pair.entry.id, *pair.entry.serverId, pair.entry.createdAt);
    }
}

// Waits for the wipe before memory is cleared. An encoding that finishes later finds no entry in
// storeEncoded and writes nothing. With m_boundOwner and m_openedOnDisk reset, a later tick opens
// and binds again, even for the same account.
void HistoryStore::signOut()
{
    HistoryBackend& backend = *m_ports.backend.get();
    m_ports.io->sync([&] { ignoringFailures([&] { backend.wipe(); }); });
    clearSession();
    m_boundOwner.reset();
    m_openedOnDisk = false;
    if (auto sync = this->sync())
        sync->reset();
}

} // namespace zorvi
