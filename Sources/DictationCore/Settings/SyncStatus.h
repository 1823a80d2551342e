#pragma once

#include "Settings/SyncChip.h"
#include "Support/Clock.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace zorvi {

// The bookkeeping of profile loads and writes behind the automatic refresh and
// the sync chip. At most one load runs; a load asked for meanwhile becomes one
// follow-up load.
class SyncStatus {
public:
    static constexpr std::chrono::seconds tickInterval {30};
    static constexpr std::chrono::seconds refreshInterval {300};

    bool loading() const { return m_loading; }

    // True when the caller is to run the load now; false when one runs already
    // (a follow-up load is then marked).
    bool requestLoad();
    // Both answer whether a follow-up load must run at once; `loading` then stays set.
    bool loadFinished(bool success, TimePoint at);
    // For a load whose answer is not used: neither the failure nor the time is recorded.
    bool loadDropped();
    void writeStarted();
    void writeFinished(bool reachedServer);
    // For a write whose answer is not used: it no longer counts, and records nothing.
    void writeDropped();
    // Forgets failures and the last load; running loads and writes are left alone.
    void reset();

    SyncChip chip() const;
    bool isDue(TimePoint now) const;
    // An older revision never replaces a newer one.
    static bool shouldApply(std::int64_t loaded, std::optional<std::int64_t> current);

private:
    bool endLoad();

    bool m_loading {false};
    bool m_followUp {false};
    int m_writes {0};
    bool m_lastFailed {false};
    std::optional<TimePoint> m_lastLoadAt;
};

} // namespace zorvi
