#pragma once

#include "Indicator/IndicatorState.h"

namespace zorvi {

// The floating indicator.
class IndicatorPort {
public:
    virtual ~IndicatorPort() = default;

    // Replaces what the indicator shows.
    virtual void show(const IndicatorState& state) = 0;
};

} // namespace zorvi
