#pragma once

#include "ResultChips/ResultChip.h"
#include "ResultChips/ResultChipsTimer.h"

#include <optional>

namespace zorvi {

// The result chips' countdown together with their menu, which holds the
// countdown while it is open.
struct StyleButtonState {
    enum class Chips {
        // The chips wait for a choice, so the menu may open.
        ready,
        busy,
    };

    ResultChipsTimer timer;
    bool isOpen {false};

    // A fresh countdown, held at once while the menu is open.
    void start(TimePoint at);
    // Closes an open menu (answering false) or opens a closed one when the chips are ready (answering true).
    bool toggle(TimePoint at, Chips chips);
    void close(TimePoint at);
    // Closes the menu and answers the chip to apply: none when it is the one already applied.
    std::optional<ResultChip> choose(const ResultChip& chip, const ResultChip& applied, TimePoint at);
    // A press on the icon only closes an open menu; answers whether it was open.
    bool pressOnIcon(TimePoint at);
    // The menu went away by itself; the countdown is left as it is.
    void drop() { isOpen = false; }
    void stop(TimePoint at) { timer.stop(at); }

    bool operator==(const StyleButtonState&) const = default;
};

} // namespace zorvi
