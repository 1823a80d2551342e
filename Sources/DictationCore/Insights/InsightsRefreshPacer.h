#pragma once

#include "Support/Clock.h"

#include <optional>
#include <variant>

namespace zorvi {

// Whether a delivered dictation should fetch the insights again: at once while
// the insights page shows, otherwise at most once a minute. A refresh still
// scheduled after its moment counts as lost, so the next dictation refreshes.
struct InsightsRefreshPacer {
    // Refresh at that moment.
    struct At {
        TimePoint moment {};
        bool operator==(const At&) const = default;
    };
    struct Now {
        bool operator==(const Now&) const = default;
    };
    // A refresh is already scheduled.
    struct AlreadyDue {
        bool operator==(const AlreadyDue&) const = default;
    };
    using Decision = std::variant<At, Now, AlreadyDue>;

    // The least time between two refreshes that dictations cause while the page is not showing.
    static constexpr Seconds afterDictationGap {60};

    std::optional<TimePoint> lastRefreshAt {};
    std::optional<TimePoint> dueAt {};

    // The pacer never records a refresh itself: the caller says `refreshed` when it does one.
    Decision dictationFinished(TimePoint now, bool pageShowing);
    bool due(TimePoint now) const { return dueAt && now >= *dueAt; }
    void refreshed(TimePoint now);
    void reset();

    bool operator==(const InsightsRefreshPacer&) const = default;
};

} // namespace zorvi
