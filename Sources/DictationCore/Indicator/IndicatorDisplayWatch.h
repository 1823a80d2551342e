#pragma once

#include "Support/Clock.h"

#include <chrono>
#include <optional>

namespace zorvi {

// Tells the panel, at most once a second, that the pointer has gone to a
// screen other than the one the indicator was placed on.
template <typename ScreenId> struct IndicatorDisplayWatch {
    static constexpr std::chrono::seconds interval {1};

    // The screen the indicator was last placed on.
    std::optional<ScreenId> current;
    std::optional<TimePoint> lastLook;

    void placed(std::optional<ScreenId> on) { current = std::move(on); }

    // True when the indicator should move to the pointer's screen.
    bool check(const std::optional<ScreenId>& pointerOn, TimePoint at)
    {
        if (!lastLook) {
            lastLook = at;
            return false;
        }
        // One nanosecond short of the interval, so a timer that fires a hair early still counts.
        if (at - *lastLook < std::chrono::nanoseconds(999'999'999))
            return false;
        lastLook = at;
        if (!pointerOn)
            return false;
        return !current || !(*current == *pointerOn);
    }

    bool operator==(const IndicatorDisplayWatch&) const = default;
};

} // namespace zorvi
