#pragma once

#include "History/HistoryEntry.h"
#include "History/HistoryStatus.h"
#include "History/LocalStorageMode.h"
#include "HistoryStore/HistoryUploadAudio.h"
#include "Ports/HistoryPort.h"
#include "Support/AliveGuard.h"
#include "Support/Bytes.h"
#include "Support/Clock.h"
#include "Support/Required.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorvi {

class AudioEncoderPort;
class HistoryBackend;
class HistoryQueue;
class HistorySyncPort;

// The one owner of the local history while the application runs. Every
// backend call runs on the io queue, AAC encoding on the encode queue, and
// results come back through `onMain`. Backend failures are ignored: a failed
// read counts as nothing found, a failed write leaves the store as it was.
// Every member is called on the main thread unless it says otherwise.
class HistoryStore final : public HistoryPort {
public:
    using OnMain = std::function<void(std::function<void()>)>;

    // Recordings held in memory.
    static constexpr std::size_t recentCapacity {2};
    // Stored PCM is cut again into blocks of this size.
    static constexpr std::size_t chunkBytes {3200};
    // While the storage mode is unknown, recordings wait in memory. Beyond this
    // many bytes (about 2.5 minutes of speech) the oldest waiting entries lose
    // their recordings and keep their texts.
    static constexpr std::size_t pendingAudioLimit {4'800'000};

    // Stored raw PCM that has to be encoded before it can be uploaded.
    struct NeedsEncoding {
        Bytes pcm {};
        bool operator==(const NeedsEncoding&) const = default;
    };
    // Where the audio of an upload comes from.
    using UploadSource = std::variant<HistoryUploadAudio, NeedsEncoding>;

    struct Collaborators {
        Required<std::shared_ptr<HistoryBackend>> backend;
        // None while the user's settings have not been loaded.
        Required<std::function<std::optional<LocalStorageMode>()>> mode;
        std::function<std::optional<std::string>()> account = [] { return std::optional<std::string>(); };
        Now now = systemNow();
        NewId newId = uuidGenerator();
        Required<std::shared_ptr<AudioEncoderPort>> encoder;
        Required<std::shared_ptr<HistoryQueue>> io;
        Required<std::shared_ptr<HistoryQueue>> encodeQueue;
        OnMain onMain = [](std::function<void()> work) { work(); };
    };

    explicit HistoryStore(Collaborators collaborators);
    ~HistoryStore() override;

    std::optional<LocalStorageMode> currentMode() const { return m_ports.mode(); }
    // Set by the sync when it is made; every server step is skipped without one.
    void setSync(std::weak_ptr<HistorySyncPort> sync) { m_sync = std::move(sync); }
    // Told when opening found an unreadable store and started a new one.
    void setOnReset(std::function<void()> onReset) { m_onReset = std::move(onReset); }
    // Told whenever opening succeeded, also after failed tries.
    void setOnOpened(std::function<void()> onOpened) { m_onOpened = std::move(onOpened); }
    // Told after entries were written or deleted through the store.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // Allows the store to be opened, and ticks at once.
    void start();
    // The periodic step: opening, binding the account, writing held entries, retention.
    void tick();
    // Whether the next steps have work to time: an opening due, entries held
    // for writing. Retention and a new account or mode wait for any later tick.
    bool awaitsTick() const;
    // Forgets the local history of the account that signed out.
    void signOut();

    std::optional<std::string> saveDelivered(const DeliveredDictation& dictation) override;
    void saveFailed(const SavedRecording& recording) override;
    std::optional<std::string> saveCancelled(const SavedRecording& recording) override;
    LatestDictation latest() override;
    std::optional<RetryTarget> latestFailed() override;
    std::optional<RetryTarget> recovery(const std::string& entryId) override;
    void deleteServerCopy(const std::string& serverId) override;
    void update(const std::string& entryId, const std::optional<std::string>& raw,
        const std::optional<std::string>& cleaned, const std::optional<std::string>& final,
        const std::optional<std::string>& transformOutput, const std::optional<std::string>& transformId) override;
    bool canPasteLatest() override;

    // The page's reads and changes. The reads use the backend while the mode
    // is "store" or "day", the entries held back while it is unknown, and
    // nothing in the "never" mode.
    void listAsync(std::optional<TimePoint> before, int limit, const std::optional<std::string>& search,
        std::function<void(std::vector<HistoryEntry>)> completion);
    std::vector<HistoryEntry> list(
        std::optional<TimePoint> before, int limit, const std::optional<std::string>& search);
    std::optional<HistoryEntry> entry(const std::string& id);
    // The stored audio: raw PCM or AAC in M4A, as the entry's audio file says.
    std::optional<Bytes> audio(const std::string& id);
    // Unlike pasting, the page may send a delivered dictation again.
    std::optional<RetryTarget> sendAgainTarget(const std::string& id);
    void setAIEditUndone(const std::string& id, bool undone);
    void deleteEntry(const std::string& id);
    void deleteAll();

    // What the sync needs for uploads.
    std::shared_ptr<HistoryQueue> encodeQueue() const { return m_ports.encodeQueue; }
    // On the io queue.
    std::vector<HistoryEntry> pendingUploads() const { return pendingUploads(*m_ports.backend.get()); }
    UploadSource uploadSource(const std::string& id) const;
    // On the encode queue: encodes a stored entry's PCM and keeps the AAC in its place.
    HistoryUploadAudio encodeForUpload(const std::string& id) const;
    // On the encode queue: a recording held in memory, or nothing when the encoder gives nothing.
    std::optional<Bytes> encode(const std::vector<Bytes>& recording) const;
    void uploadFinished(const std::string& id);
    // The upload was given up: the entry loses its audio.
    void dropUpload(const std::string& id);

private:
    // What happens to an entry's stored audio when the entry is written.
    struct AudioWrite {
        enum class Kind {
            pcm, // a failed or cancelled recording, kept as raw PCM
            delivered, // a delivered recording: raw PCM now, AAC once encoded
            keep, // the stored audio is not touched
        };
        Kind kind {Kind::keep};
        std::vector<Bytes> blocks {};
    };
    struct Held {
        HistoryEntry entry;
        AudioWrite audio;
    };
    struct Recent {
        HistoryEntry entry;
        std::vector<Bytes> recording;
    };
    struct Delivered {
        std::string id;
        std::string text;
        std::string final;
        TimePoint at;
    };

    static bool isKnown(std::optional<LocalStorageMode> mode);

    std::optional<HistoryEntry> find(const std::string& id);
    std::optional<HistoryEntry> newest(const std::function<bool(const HistoryEntry&)>& where);
    std::optional<RetryTarget> target(const HistoryEntry& entry);
    const Recent* recentOf(const std::string& id) const;
    void remember(const HistoryEntry& entry, std::vector<Bytes> recording);
    void forget(const std::string& id);
    void clearSession();
    void persist(const HistoryEntry& entry, AudioWrite audio);
    void notifyChange();
    void capPendingAudio();
    void queueWrite(const HistoryEntry& entry, AudioWrite audio);
    void flushPending(LocalStorageMode mode);
    void openAndSeed();
    void runRetention(LocalStorageMode mode, TimePoint now);
    std::optional<std::string> saveRecording(const SavedRecording& recording, HistoryStatus status);
    // The entry the retry and paste lookups start from: the one handled last, or the newest.
    std::optional<HistoryEntry> lastTouchedOrNewest();
    std::shared_ptr<HistorySyncPort> sync() const { return m_sync.lock(); }

    // What the stored entries still wait for, newest first.
    struct Owed {
        std::vector<HistoryEntry> uploads {};
        // Delivered entries whose raw recording was never encoded: the process
        // ended between writing the entry and storing its AAC.
        std::vector<std::string> encodings {};
    };
    // The encoding of those recordings, one at a time on the encode queue,
    // each queued behind the work that came meanwhile. It stops once the store is gone.
    struct LeftoverEncoding {
        std::shared_ptr<HistoryBackend> backend;
        std::shared_ptr<AudioEncoderPort> encoder;
        // Weak, and checked at each use: the pass waits in these queues, so it
        // must neither reach them once they went with the store nor keep them.
        std::weak_ptr<HistoryQueue> io;
        std::weak_ptr<HistoryQueue> encodeQueue;
        AliveGuard::Token store;
        // Still to encode, the next one last.
        std::vector<std::string> ids {};
    };

    // On the io queue: these touch only the backend and the encoder they are given.
    static void write(HistoryBackend& backend, const HistoryEntry& entry, const AudioWrite& audio);
    static void writeWithAudio(HistoryBackend& backend, HistoryEntry entry, const std::vector<Bytes>& blocks);
    static bool storeEncoded(HistoryBackend& backend, const std::string& id, const Bytes& aac);
    // A delivered entry whose stored recording is still the raw one it was written with.
    static bool awaitsEncoding(const HistoryEntry& entry);
    static Owed owed(HistoryBackend& backend);
    // The stored entries still waiting for their upload, newest first.
    static std::vector<HistoryEntry> pendingUploads(HistoryBackend& backend) { return owed(backend).uploads; }
    // On the io queue: queues the pass's next step on the encode queue.
    static void queueLeftovers(LeftoverEncoding pass);
    // On the encode queue.
    static void encodeLeftovers(LeftoverEncoding pass);

    Collaborators m_ports;
    std::weak_ptr<HistorySyncPort> m_sync {};
    std::function<void()> m_onReset {};
    std::function<void()> m_onOpened {};
    std::function<void()> m_onChange {};
    bool m_started {false};
    bool m_openedOnDisk {false};
    TimePoint m_nextOpenAt {TimePoint::min()};
    std::optional<std::string> m_boundOwner {};
    std::optional<TimePoint> m_checkedAt {};
    std::optional<LocalStorageMode> m_checkedMode {};
    std::optional<Delivered> m_lastDelivered {};
    std::optional<std::string> m_lastTouched {};
    std::optional<RetryTarget> m_memoryRetry {};
    std::vector<Recent> m_recent {};
    std::map<std::string, Held> m_pending {};
    AliveGuard m_guard {};
};

} // namespace zorvi
