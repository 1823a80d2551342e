#pragma once

#include "DataExport/DataExportState.h"
#include "Support/AliveGuard.h"
#include "Support/TimerLimits.h"

#include <functional>

namespace zorvi {

class DataExportPort;

// The data-export row of the settings: asks for a new export, refreshes the
// status when the panel opens, polls while an export is being built and the
// panel shows, and turns a ready export back to idle when it expires.
// Main thread only; answers of an earlier sign-in (session) and timers of an
// earlier opening of the panel (poll token) are dropped.
class DataExportFlow {
public:
    static constexpr std::chrono::seconds pollInterval {4};

    DataExportFlow(DataExportPort& api, Now now, After after);
    DataExportFlow(const DataExportFlow&) = delete;
    DataExportFlow& operator=(const DataExportFlow&) = delete;

    // A ready export whose expiry has passed reads as idle, even before its timer fired.
    DataExportState state() const;

    void panelOpened();
    void panelClosed();
    // Whether the panel is open for the flow (opened and not closed since).
    bool isOpen() const { return m_open; }
    void request();
    // At sign-out.
    void reset();

    // After every change of the state.
    void setOnChange(std::function<void()> action) { m_onChange = std::move(action); }
    // When the service accepted a request.
    void setOnRequested(std::function<void()> action) { m_onRequested = std::move(action); }
    // Whenever a status answer reports a ready, unexpired export.
    void setOnReady(std::function<void()> action) { m_onReady = std::move(action); }

private:
    void askStatus();
    void setState(DataExportState state);
    void armPoll();
    void armExpiry();
    void changed() const;

    DataExportPort& m_api;
    Now m_now;
    After m_after;
    DataExportState m_known {ExportIdle {}};
    bool m_open {false};
    int m_session {0};
    int m_pollToken {0};
    bool m_pollArmed {false};
    bool m_expiryArmed {false};
    std::function<void()> m_onChange {};
    std::function<void()> m_onRequested {};
    std::function<void()> m_onReady {};
    AliveGuard m_alive {};
};

} // namespace zorvi
