#pragma once

#include "History/HistoryList.h"
#include "Support/AliveGuard.h"
#include "Support/Bytes.h"
#include "Support/Required.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvi {

class HistoryReadPort;

enum class HistoryReportResult {
    sent,
    failed,
    // Flagging is not possible for this row now; nothing was sent.
    unavailable,
};

// The rows the service keeps for the account, fetched when the history page
// asks, merged into the page's list, minus the copies the sync has deleted
// or is deleting. Nothing of the service shows while cloud storage is off or
// the local storage mode is "never". Main thread only.
class HistoryFeed final {
public:
    // Rows asked for; the next page is not followed.
    static constexpr std::int64_t pageSize {100};

    struct Collaborators {
        Required<std::shared_ptr<HistoryReadPort>> api;
        std::string deviceId;
        Required<std::function<bool()>> cloudStorageOn;
        Required<std::function<std::optional<LocalStorageMode>()>> mode;
        // Server ids never shown (the sync's deleted copies).
        std::function<std::set<std::string>()> hidden = [] { return std::set<std::string>(); };
        // Rows created at or before it are not shown.
        std::function<std::optional<TimePoint>()> hiddenBefore = [] { return std::optional<TimePoint>(); };
    };

    explicit HistoryFeed(Collaborators collaborators);

    // A mode not yet known counts as open.
    bool gateOpen() const;
    const std::vector<ServerHistoryRow>& serverRows() const { return m_serverRows; }
    // The last list request got no usable answer.
    bool failed() const { return m_failed; }

    // Fetches the rows, then calls `completion` exactly once.
    void refresh(std::function<void()> completion);
    HistoryList list(
        const std::vector<HistoryEntry>& local, TimePoint now, const HistoryCalendar& calendar, bool arabic);
    void report(const HistoryRow& row, std::function<void(HistoryReportResult)> completion);
    void serverAudio(const HistoryRow& row, std::function<void(std::optional<Bytes>)> completion);
    void forget(const std::string& serverId);
    void forgetAll() { m_serverRows.clear(); }
    // Sign-out: answers still under way are ignored.
    void reset();

private:
    Collaborators m_ports;
    int m_generation {0};
    std::vector<ServerHistoryRow> m_serverRows {};
    bool m_failed {false};
    AliveGuard m_guard {};
};

} // namespace zorvi
