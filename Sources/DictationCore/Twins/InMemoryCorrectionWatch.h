/*
 * Records each watch request in order and tracks whether the latest call started or stopped
 * watching.
 */
#pragma once

#include "Ports/CorrectionWatchPort.h"

#include <vector>

namespace zorvi {

// A correction watcher that keeps what it was asked to watch.
class InMemoryCorrectionWatch final : public CorrectionWatchPort {
public:
    struct Watch {
        std::string inserted;
        AppContext context;
        bool operator==(const Watch&) const = default;
    };

    void watch(const std::string& inserted, const AppContext& context) override
    {
        // A second watch without a stop in between is simply appended; stopping clears the flag
        // but keeps the recorded watches for later inspection.
        m_watches.push_back(Watch {inserted, context});
        m_watching = true;
    }
    void stopWatching() override
    {
        ++m_stops;
        m_watching = false;
    }

    const std::vector<Watch>& watches() const { return m_watches; }
    int stops() const { return m_stops; }
    bool isWatching() const { return m_watching; }

private:
    std::vector<Watch> m_watches {};
    int m_stops {0};
    bool m_watching {false};
};

} // namespace zorvi
