/*
 * Drives a background poll of the export status from a flag kept per account. A request sets the
 * flag and arms one timer; when it fires, `check` asks the service, and an answer that is missing
 * or still building arms the next. Any other answer clears the flag before the user is told, which
 * ends the polling.
 */
#include "DataExport/ExportReadyWatch.h"

#include "DataExport/DataExportPort.h"
#include "DataExport/ExportRequestFlagStore.h"

namespace zorvi {

ExportReadyWatch::ExportReadyWatch(DataExportPort& api, ExportRequestFlagStore& flags, Account account, Now now,
    After after, std::function<void()> notify)
    : m_api(api)
    , m_flags(flags)
    , m_account(std::move(account))
    , m_now(std::move(now))
    , m_after(std::move(after))
    , m_notify(std::move(notify))
{ }

void ExportReadyWatch::requested()
{
    const auto account = m_account();
    if (!account)
        return;
    m_flags.set(*account, true);
    arm();
}

void ExportReadyWatch::arm()
{
    if (m_armed)
        return;
    m_armed = true;
    m_after(backgroundInterval, m_alive.weakly([this] {
        m_armed = false;
        check();
    }));
}

void ExportReadyWatch::readySeen()
{
    if (const auto account = m_account())
        m_flags.set(*account, false);
}

void ExportReadyWatch::signedOut(const std::string& account)
{
    m_flags.set(account, false);
}

void ExportReadyWatch::check()
{
    const auto account = m_account();
    if (!account || !m_flags.isSet(*account) || m_checking)
        return;
    m_checking = true;
    m_api.status(m_alive.weakly([this, asked = *account](std::optional<ExportStatus> answer) {
        m_checking = false;
        // The account may have changed, or the flag been cleared, while the question was out; such
        // an answer neither notifies nor arms a timer.
        if (m_account() != asked || !m_flags.isSet(asked))
            return;
        if (!answer || std::holds_alternative<ExportBuilding>(*answer)) {
            arm();
            return;
        }
        m_flags.set(asked, false);
        if (const auto* ready = std::get_if<ExportReady>(&*answer); ready && ready->expiresAt > m_now())
            m_notify();
    }));
}

} // namespace zorvi
