#pragma once

#include "Ports/UsagePort.h"

#include <memory>

namespace zorvi {
class InsightsPageModel;
}

namespace zorvi::app {

// The dictation engine's usage port: each delivered dictation tells the
// insights page model, which paces its refresh (at once while the page
// shows), so that a milestone the dictation reached is announced without
// waiting for the hourly reload. Holds the model weakly; main thread only.
class UsageToInsights final : public UsagePort {
public:
    explicit UsageToInsights(std::weak_ptr<InsightsPageModel> insights);

    void noteUsage(const DeliveredDictation& dictation) override;

private:
    std::weak_ptr<InsightsPageModel> m_insights;
};

} // namespace zorvi::app
