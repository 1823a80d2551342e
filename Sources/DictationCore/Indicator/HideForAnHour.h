#pragma once

#include "Support/Bytes.h"
#include "Support/Clock.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvi {

// The user's choice to hide the indicator for an hour, and how many times the
// notice that offers to undo it has been shown.
struct HideForAnHour {
    static constexpr std::string_view storageKey = "indicator.hideForAnHour";
    static constexpr std::chrono::seconds duration {3600};
    static constexpr std::int64_t maxUndoNotices = 2;

    std::optional<TimePoint> hiddenUntil;
    std::int64_t undoNoticesShown {0};

    void hide(TimePoint at) { hiddenUntil = at + duration; }
    bool isHidden(TimePoint at) const { return hiddenUntil && at < *hiddenUntil; }
    // Counts one more undo notice while fewer than two were shown; answers whether to show it.
    bool offerUndoNotice();
    void undo() { hiddenUntil.reset(); }

    // {"hiddenUntil": seconds since 1 January 2001 (left out when not hidden),
    // "undoNoticesShown": integer}. Both keys are optional; the count reads back
    // limited to 0...2. Unreadable data gives nothing.
    static std::optional<HideForAnHour> decode(const Bytes& data);
    Bytes encoded() const;

    bool operator==(const HideForAnHour&) const = default;
};

} // namespace zorvi
