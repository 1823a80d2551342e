#pragma once

#include "Support/AliveGuard.h"
#include "Support/TimerLimits.h"

#include <functional>
#include <optional>
#include <string>

namespace zorvi {

class DataExportPort;
class ExportRequestFlagStore;

// After an export was asked for, checks every 300 s (and whenever the
// application asks) whether it is ready, and tells the user once, even when
// the settings are closed. Main thread only.
class ExportReadyWatch {
public:
    static constexpr std::chrono::seconds backgroundInterval {300};
    // The signed-in account's user id, or none.
    using Account = std::function<std::optional<std::string>()>;

    ExportReadyWatch(DataExportPort& api, ExportRequestFlagStore& flags, Account account, Now now, After after,
        std::function<void()> notify);
    ExportReadyWatch(const ExportReadyWatch&) = delete;
    ExportReadyWatch& operator=(const ExportReadyWatch&) = delete;

    void requested();
    // The user has seen the ready export in the settings.
    void readySeen();
    void signedOut(const std::string& account);
    void check();

private:
    void arm();

    DataExportPort& m_api;
    ExportRequestFlagStore& m_flags;
    Account m_account;
    Now m_now;
    After m_after;
    std::function<void()> m_notify;
    bool m_checking {false};
    bool m_armed {false};
    AliveGuard m_alive {};
};

} // namespace zorvi
