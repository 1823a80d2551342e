#pragma once

#include "History/HistoryBackend.h"

#include <exception>
#include <map>

namespace zorvi {

// A history backend in memory: what the dictation controller keeps when it is
// given no history of its own, and the twin of the file store in tests. Ids
// are not checked, since nothing becomes a path. With a failure set, every
// operation throws it without any other effect, except `wipe`, which counts
// itself and forgets the owner first.
class InMemoryHistoryBackend final : public HistoryBackend {
public:
    HistoryOpenResult open() override;
    void write(const HistoryEntry& entry, const std::optional<Bytes>& audio) override;
    std::vector<HistoryEntry> list(
        std::optional<TimePoint> before, int limit, const std::optional<std::string>& search) override;
    std::vector<HistoryEntry> listAfter(const std::optional<HistoryCursor>& after, int limit) override;
    std::optional<HistoryEntry> get(const std::string& id) override;
    std::optional<Bytes> audio(const std::string& id) override;
    void deleteEntry(const std::string& id) override;
    void deleteAll() override;
    void wipe() override;
    bool bind(const std::string& owner) override;
    void deleteAudio(TimePoint olderThan) override;
    void deleteEntries(TimePoint olderThan) override;

    const std::map<std::string, HistoryEntry>& entries() const { return m_entries; }
    // Recordings by the entry's `audioFile`.
    const std::map<std::string, Bytes>& audioFiles() const { return m_audioFiles; }
    // `write` calls that got past the failure.
    int writes() const { return m_writes; }
    // `list` and `listAfter` calls that got past the failure.
    int pageReads() const { return m_pageReads; }
    // `deleteAudio` and `deleteEntries` calls that got past the failure.
    int retentionRuns() const { return m_retentionRuns; }
    const std::optional<std::string>& owner() const { return m_owner; }
    int wipes() const { return m_wipes; }
    // Every `open` and `bind` call, failed ones included.
    int opens() const { return m_opens; }
    int binds() const { return m_binds; }

    HistoryOpenResult openResult() const { return m_openResult; }
    void setOpenResult(HistoryOpenResult result) { m_openResult = result; }
    // The error every operation throws; null for none.
    void setFailure(std::exception_ptr failure) { m_failure = std::move(failure); }

private:
    void throwFailure() const;
    std::vector<const HistoryEntry*> stored();
    void removeRecordingOf(const HistoryEntry& entry);
    void clear();

    std::map<std::string, HistoryEntry> m_entries {};
    std::map<std::string, Bytes> m_audioFiles {};
    int m_writes {0};
    int m_pageReads {0};
    int m_retentionRuns {0};
    HistoryOpenResult m_openResult {HistoryOpenResult::opened};
    std::optional<std::string> m_owner {};
    int m_wipes {0};
    int m_opens {0};
    int m_binds {0};
    std::exception_ptr m_failure {};
};

} // namespace zorvi
