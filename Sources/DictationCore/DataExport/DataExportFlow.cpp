/*
 * Tracks a data export from request to expiry, using status answers from the port and timers that
 * re-arm themselves while the panel is open. `m_known` holds the last stored state, while `state`
 * also takes the clock into account. Timers are not cancelled but outdated: closing the panel or a
 * reset changes `m_pollToken`, and a reset also changes `m_session`, which drops answers still on
 * their way.
 */
#include "DataExport/DataExportFlow.h"

#include "DataExport/DataExportPort.h"

namespace zorvi {

namespace {

DataExportState fromStatus(const ExportStatus& status)
{
    return std::visit(
        [](const auto& value) -> DataExportState {
            using T = std::decay_t<decltype(value)>;
            // Only "none" needs translating; the other alternatives are valid states as they are.
            if constexpr (std::is_same_v<T, ExportNone>)
                return ExportIdle {};
            else
                return value;
        },
        status);
}

} // namespace

DataExportFlow::DataExportFlow(DataExportPort& api, Now now, After after)
    : m_api(api)
    , m_now(std::move(now))
    , m_after(std::move(after))
{ }

DataExportState DataExportFlow::state() const
{
    // An export counts as gone from the exact moment of `expiresAt`, even while `m_known` still
    // holds it.
    if (const auto* ready = std::get_if<ExportReady>(&m_known); ready && ready->expiresAt <= m_now())
        return ExportIdle {};
    return m_known;
}

void DataExportFlow::changed() const
{
    if (m_onChange)
        m_onChange();
}

void DataExportFlow::setState(DataExportState state)
{
    if (state == m_known)
        return;
    m_known = std::move(state);
    changed();
}

void DataExportFlow::panelOpened()
{
    m_open = true;
    askStatus();
}

void DataExportFlow::askStatus()
{
    m_api.status(m_alive.weakly([this, session = m_session](std::optional<ExportStatus> answer) {
        if (session != m_session)
            return;
        // Without an answer the known state stays, and a build in progress is polled again.
        if (answer) {
            setState(fromStatus(*answer));
            // An export that has already expired on arrival is not announced, because `state`
            // reports it as idle.
            if (std::holds_alternative<ExportReady>(*answer) && !std::holds_alternative<ExportIdle>(state())
                && m_onReady)
                m_onReady();
        }
        armPoll();
        armExpiry();
    }));
}

void DataExportFlow::request()
{
    if (std::holds_alternative<ExportBuilding>(state()))
        return;
    // Shown before the port answers, which also makes a second request return early at the check
    // above.
    setState(ExportBuilding {});
    m_api.request(m_alive.weakly([this, session = m_session](ExportRequestAnswer answer) {
        if (session != m_session)
            return;
        switch (answer) {
        case ExportRequestAnswer::building:
        case ExportRequestAnswer::inProgress:
            setState(ExportBuilding {});
            if (m_onRequested)
                m_onRequested();
            break;
        case ExportRequestAnswer::limit:
            setState(ExportLimited {});
            break;
        case ExportRequestAnswer::failed:
            setState(ExportFailed {});
            break;
        }
        armPoll();
    }));
}

// Keeps at most one poll pending. The timer asks for the status, and its answer calls this again,
// so polling goes on until the state is no longer building or the panel closes.
void DataExportFlow::armPoll()
{
    if (!m_open || m_pollArmed || !std::holds_alternative<ExportBuilding>(state()))
        return;
    m_pollArmed = true;
    m_after(pollInterval, m_alive.weakly([this, token = m_pollToken] {
        if (token != m_pollToken)
            return;
        m_pollArmed = false;
        if (m_open)
            askStatus();
    }));
}

void DataExportFlow::armExpiry()
{
    if (!m_open || m_expiryArmed)
        return;
    const DataExportState current = state();
    const auto* ready = std::get_if<ExportReady>(&current);
    if (!ready)
        return;
    m_expiryArmed = true;
    // If the clamp shortens the delay, the timer fires while the export is still ready and the
    // last branch arms it for the remainder.
    const Seconds delay = TimerLimits::clamp(Seconds(secondsBetween(m_now(), ready->expiresAt)));
    m_after(delay, m_alive.weakly([this, token = m_pollToken] {
        if (token != m_pollToken)
            return;
        m_expiryArmed = false;
        if (std::holds_alternative<ExportIdle>(state())) {
            // Stored and reported even when already idle, so the row redraws.
            m_known = ExportIdle {};
            changed();
        } else {
            armExpiry();
        }
    }));
}

void DataExportFlow::panelClosed()
{
    m_open = false;
    // Old timers fail the token check, so the armed flags can be cleared at once and reopening
    // starts fresh ones. The session is unchanged, so a pending answer still updates the state.
    ++m_pollToken;
    m_pollArmed = false;
    m_expiryArmed = false;
}

void DataExportFlow::reset()
{
    ++m_session;
    ++m_pollToken;
    m_pollArmed = false;
    m_expiryArmed = false;
    setState(ExportIdle {});
}

} // namespace zorvi
