/*
 * Fetches one page of the service's rows, keeps it in memory, and merges it with the local entries
 * when a list is asked for. The gate is checked before each request and again when rows arrive, so
 * closing it in between keeps late rows out. Hidden rows are filtered while the list is built
 * rather than when they are stored, so a copy hidden since the fetch drops out of the next list.
 */
#include "History/HistoryFeed.h"

#include "History/HistoryReadPort.h"

#include <algorithm>

namespace zorvi {

HistoryFeed::HistoryFeed(Collaborators collaborators)
    : m_ports(std::move(collaborators))
{ }

bool HistoryFeed::gateOpen() const
{
    return m_ports.cloudStorageOn() && m_ports.mode() != LocalStorageMode::never;
}

void HistoryFeed::refresh(std::function<void()> completion)
{
    if (!gateOpen()) {
        m_serverRows.clear();
        m_failed = false;
        completion();
        return;
    }
    // The captured generation ties the answer to the sign-in that asked: after a `reset` it no
    // longer matches and the rows are dropped, yet the completion still runs. The token is tested
    // first because the lambda holds a bare `this`, whose members must not be read once the feed
    // is gone.
    m_ports.api->list(m_ports.deviceId, pageSize,
        [this, token = m_guard.token(), generation = m_generation, completion = std::move(completion)](
            HistoryApiResult result, std::optional<ServerHistoryPage> page) {
            // Rows of an earlier sign-in, or arriving after the gate closed, are not shown.
            if (token.alive() && generation == m_generation && gateOpen()) {
                switch (result) {
                case HistoryApiResult::ok:
                    m_serverRows = page ? std::move(page->rows) : std::vector<ServerHistoryRow>();
                    m_failed = false;
                    break;
                case HistoryApiResult::cloudStorageOff:
                case HistoryApiResult::rejected:
                    m_serverRows.clear();
                    m_failed = false;
                    break;
                case HistoryApiResult::failed:
                    // The earlier rows stay, so one failed request does not empty the page.
                    m_failed = true;
                    break;
                }
            }
            completion();
        });
}

HistoryList HistoryFeed::list(
    const std::vector<HistoryEntry>& local, TimePoint now, const HistoryCalendar& calendar, bool arabic)
{
    const bool open = gateOpen();
    std::vector<ServerHistoryRow> shown;
    if (open) {
        const std::set<std::string> hidden = m_ports.hidden();
        const std::optional<TimePoint> before = m_ports.hiddenBefore();
        // Strictly later: with a limit of 10:00, a row created at 10:00 stays hidden and one at
        // 10:01 can show.
        for (const ServerHistoryRow& row : m_serverRows)
            if (!hidden.contains(row.id) && (!before || row.createdAt > *before))
                shown.push_back(row);
    }
    // The gate's state doubles as the permission to flag rows; `report` checks it again when
    // called.
    return HistoryList::build(local, shown, now, calendar, arabic, m_ports.mode(), open);
}

void HistoryFeed::report(const HistoryRow& row, std::function<void(HistoryReportResult)> completion)
{
    if (!gateOpen() || row.entry.status != HistoryStatus::done || !row.entry.serverId) {
        completion(HistoryReportResult::unavailable);
        return;
    }
    m_ports.api->report(*row.entry.serverId, [completion = std::move(completion)](HistoryApiResult result) {
        switch (result) {
        case HistoryApiResult::ok:
            return completion(HistoryReportResult::sent);
        case HistoryApiResult::cloudStorageOff:
            return completion(HistoryReportResult::unavailable);
        case HistoryApiResult::rejected:
        case HistoryApiResult::failed:
            return completion(HistoryReportResult::failed);
        }
    });
}

void HistoryFeed::serverAudio(const HistoryRow& row, std::function<void(std::optional<Bytes>)> completion)
{
    if (!gateOpen() || !row.serverAudio || !row.entry.serverId) {
        completion(std::nullopt);
        return;
    }
    m_ports.api->audio(
        *row.entry.serverId, [completion = std::move(completion)](HistoryApiResult result, std::optional<Bytes> bytes) {
            // The caller gets nullopt for a failure as for a missing recording, and cannot tell
            // them apart.
            completion(result == HistoryApiResult::ok ? std::move(bytes) : std::nullopt);
        });
}

void HistoryFeed::forget(const std::string& serverId)
{
    std::erase_if(m_serverRows, [&](const ServerHistoryRow& row) { return row.id == serverId; });
}

void HistoryFeed::reset()
{
    ++m_generation;
    m_serverRows.clear();
    m_failed = false;
}

} // namespace zorvi
