#pragma once

#include "Ports/HistoryPort.h"
#include "Support/Clock.h"

#include <vector>

namespace zorvi {

// A history kept in a list: every save adds an entry, and the reads answer
// from the entries as the real history does, without its age rules. A test
// can make it store nothing and can read every entry, update and deletion.
class InMemoryHistory final : public HistoryPort {
public:
    enum class Status { done, failed, cancelled };

    struct Entry {
        std::string id;
        Status status {Status::done};
        TimePoint createdAt;
        // The delivered text; absent for failed and cancelled recordings.
        std::optional<std::string> text;
        std::optional<std::string> cleaned;
        ResultDetails details;
        std::vector<Bytes> recording;
        std::int64_t durationMs {0};
        AppContext context;
        std::optional<std::string> retryOf;
        std::optional<std::string> transformOutput;
        std::optional<std::string> transformId;

        bool operator==(const Entry&) const = default;
    };

    struct Update {
        std::string entryId;
        std::optional<std::string> raw;
        std::optional<std::string> cleaned;
        std::optional<std::string> final;
        std::optional<std::string> transformOutput;
        std::optional<std::string> transformId;

        bool operator==(const Update&) const = default;
    };

    // Without `newId` the entries are numbered "entry-1", "entry-2", …
    explicit InMemoryHistory(Now now, NewId newId = {});

    std::optional<std::string> saveDelivered(const DeliveredDictation& dictation) override;
    void saveFailed(const SavedRecording& recording) override;
    std::optional<std::string> saveCancelled(const SavedRecording& recording) override;
    LatestDictation latest() override;
    std::optional<RetryTarget> latestFailed() override;
    std::optional<RetryTarget> recovery(const std::string& entryId) override;
    void deleteServerCopy(const std::string& serverId) override { m_serverDeletions.push_back(serverId); }
    void update(const std::string& entryId, const std::optional<std::string>& raw,
        const std::optional<std::string>& cleaned, const std::optional<std::string>& final,
        const std::optional<std::string>& transformOutput, const std::optional<std::string>& transformId) override;

    // While true every save stores nothing and answers no id, as with local storage off.
    void refuseSaves(bool refuse) { m_refuseSaves = refuse; }

    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry* entry(const std::string& id) const;
    const std::vector<Update>& updates() const { return m_updates; }
    const std::vector<std::string>& serverDeletions() const { return m_serverDeletions; }

private:
    std::optional<std::string> add(Entry entry);
    std::optional<std::string> addRecording(Status status, const SavedRecording& recording);
    static RetryTarget retryTarget(const Entry& entry);

    Now m_now;
    NewId m_newId;
    int m_made {0};
    bool m_refuseSaves {false};
    std::vector<Entry> m_entries {};
    std::vector<Update> m_updates {};
    std::vector<std::string> m_serverDeletions {};
};

} // namespace zorvi
