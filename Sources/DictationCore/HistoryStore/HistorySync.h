#pragma once

#include "History/HistoryApiResult.h"
#include "History/HistoryPatch.h"
#include "History/HistoryTombstone.h"
#include "HistoryStore/HistorySyncPort.h"
#include "HistoryStore/HistoryUploadAudio.h"
#include "Support/AliveGuard.h"
#include "Support/Clock.h"
#include "Support/Required.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace zorvi {

class HistoryApiPort;
class HistoryQueue;
class HistoryStore;
class HistoryTombstones;

// Keeps the service's copies of the dictations in step with this machine:
// uploads recordings as AAC, sends text corrections, and deletes copies,
// remembering each unconfirmed deletion per account so that it survives a
// quit. Main thread only; the application ticks it every 0.5 s and each tick
// starts at most one request.
class HistorySync final : public HistorySyncPort {
public:
    using OnMain = std::function<void(std::function<void()>)>;

    static constexpr Seconds firstRetry {60};
    static constexpr Seconds maxRetry {3'600};
    // Recordings held in memory for upload (the "never" storage mode).
    static constexpr std::size_t memoryUploadCap {10};
    static constexpr Seconds memoryUploadMaxAge {3'600};

    struct Collaborators {
        Required<std::shared_ptr<HistoryApiPort>> api;
        std::weak_ptr<HistoryStore> store {};
        // The account offers cloud storage and the user's setting is on.
        Required<std::function<bool()>> cloudStorageOn;
        // The signed-in account, none while unknown or signed out.
        Required<std::function<std::optional<std::string>()>> account;
        Required<std::shared_ptr<HistoryTombstones>> tombstones;
        Now now = systemNow();
        Required<std::shared_ptr<HistoryQueue>> io;
        OnMain onMain = [](std::function<void()> work) { work(); };
    };

    // Also makes the sync the store's.
    static std::shared_ptr<HistorySync> make(Collaborators collaborators);
    explicit HistorySync(Collaborators collaborators);
    ~HistorySync() override;

    // min(firstRetry × 2^(attempt − 1), maxRetry).
    static Seconds backoff(int attempt);

    void enqueue(const std::string& entryId, const std::string& serverId, TimePoint createdAt) override;
    void enqueue(const std::string& serverId, const std::vector<Bytes>& recording, TimePoint createdAt) override;
    void deleteOnServer(const std::string& serverId) override;
    void deleteAllOnServer() override;
    void patchOnServer(const std::string& serverId, const HistoryPatch& patch) override;
    void forgetStoredUploads() override;
    void reset() override;

    // The profile's settings were applied: a stop by the service is lifted.
    void settingsChanged() { m_stopped = false; }
    // Sends the current account's deletions at once; `completion` runs after the last answer.
    void flushDeletes(std::function<void()> completion);
    void tick();
    // Whether changes or uploads wait to be sent, or an answer to come.
    bool awaitsTick() const { return m_busy || !m_changes.empty() || !m_uploads.empty(); }

    bool stopped() const { return m_stopped; }
    const std::set<std::string>& goneServerIds() const { return m_goneServerIds; }
    // Service rows created at or before this date are not shown: the distant
    // future while a delete-all of the current account is pending.
    std::optional<TimePoint> serverRowsHiddenBefore();
    std::size_t pendingUploads() const { return m_uploads.size(); }
    std::size_t pendingDeletes() const;

private:
    struct FromEntry {
        std::string entryId;
    };
    struct FromMemory {
        std::vector<Bytes> chunks;
    };
    struct FromMemoryAac {
        Bytes m4a;
    };
    using Source = std::variant<FromEntry, FromMemory, FromMemoryAac>;
    struct Upload {
        std::string serverId;
        TimePoint createdAt;
        Source source;
        int attempts {0};
        TimePoint nextAt;
    };

    struct Delete {
        std::string serverId;
        bool operator==(const Delete&) const = default;
    };
    struct Patch {
        std::string serverId;
        HistoryPatch patch;
        bool operator==(const Patch&) const = default;
    };
    struct DeleteAll {
        bool operator==(const DeleteAll&) const = default;
    };
    using Change = std::variant<Delete, Patch, DeleteAll>;
    struct Pending {
        int seq {0};
        Change change;
        std::optional<std::string> owner;
        int attempts {0};
        TimePoint nextAt;
    };
    enum class Send { regular, flush };

    static bool isPatch(const Pending& pending) { return std::holds_alternative<Patch>(pending.change); }
    static bool isMemory(const Upload& upload) { return !std::holds_alternative<FromEntry>(upload.source); }
    static std::optional<HistoryTombstone> tombstoneOf(const Change& change);
    bool canSendUploadsAndPatches() const;
    void add(Change change);
    void loadOwner();
    void send(const Pending& pending, Send kind, std::function<void()> then);
    void answered(int generation, const Pending& pending, Send kind, HistoryApiResult result);
    void upload(const Upload& upload);
    void uploadRead(const Upload& upload, HistoryUploadAudio audio, int generation);
    void uploadAnswered(const Upload& upload, HistoryApiResult result);
    void retryLater(const std::string& serverId);
    void removeUploads(const std::string& serverId);

    Collaborators m_ports;
    std::vector<Upload> m_uploads {};
    std::vector<Pending> m_changes {};
    int m_seq {0};
    bool m_busy {false};
    int m_generation {0};
    std::optional<std::string> m_currentOwner {};
    bool m_ownerLoaded {false};
    bool m_stopped {false};
    std::set<std::string> m_goneServerIds {};
    std::optional<TimePoint> m_deleteAllAt {};
    AliveGuard m_guard {};
};

} // namespace zorvi
