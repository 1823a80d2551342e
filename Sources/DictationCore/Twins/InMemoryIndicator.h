#pragma once

#include "Indicator/IndicatorPort.h"

#include <optional>
#include <vector>

namespace zorvi {

// An indicator that keeps every state it was asked to show, in order.
class InMemoryIndicator final : public IndicatorPort {
public:
    void show(const IndicatorState& state) override { m_states.push_back(state); }

    const std::vector<IndicatorState>& states() const { return m_states; }
    // What the indicator shows now.
    std::optional<IndicatorState> current() const
    {
        if (m_states.empty())
            return std::nullopt;
        return m_states.back();
    }
    void clear() { m_states.clear(); }

private:
    std::vector<IndicatorState> m_states {};
};

} // namespace zorvi
