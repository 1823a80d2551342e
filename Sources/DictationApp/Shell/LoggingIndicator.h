#pragma once

#include "Indicator/IndicatorPort.h"
#include "Indicator/IndicatorState.h"
#include "Notices/NoticePort.h"
#include "Support/Diagnostics.h"

#include <optional>

namespace zorvi::app {

// Stands in for the floating indicator until its panel exists: keeps what it
// would show now, and writes each notice or warning it is given to the log in
// English, so that nothing the application tells the user goes unseen. As the
// notice queue it shows every notice offered, without caps.
class LoggingIndicator final : public IndicatorPort, public NoticePort {
public:
    explicit LoggingIndicator(Diagnostics diagnostics);

    void show(const IndicatorState& state) override;
    bool offer(const Notice& notice, const NoticePolicy& policy) override;

    const std::optional<IndicatorState>& current() const { return m_current; }

private:
    Diagnostics m_diagnostics;
    std::optional<IndicatorState> m_current;
};

} // namespace zorvi::app
