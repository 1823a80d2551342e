#pragma once

#include "Shortcuts/ShortcutPhase.h"
#include "Support/Clock.h"

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace zorvi {

namespace HandsFreeTiming {
// A press released sooner than this is a tap.
inline constexpr Seconds tapHold {0.5};
// A second press sooner than this after a tap's release locks recording on.
inline constexpr Seconds doubleTapWindow {0.5};
// Ending a lock sooner than this after it began cancels instead of sending.
inline constexpr Seconds lockedCancelWindow {0.5};
// Another shortcut sooner than this after listening began cancels it.
inline constexpr Seconds shortcutCancelWindow {1.0};
inline constexpr int dontTapPerLocalDay = 2;
inline constexpr int dontTapUntilLifetimeWords = 50000;
inline constexpr Seconds cancelledByShortcutGap {60.0};
} // namespace HandsFreeTiming

enum class HandsFreeOutput {
    startHold,
    startLocked,
    stopAndSend,
    cancelSilently,
    cancelTapped,
    recoverStuckKey,
};

// Push-to-talk and hands-free: turns presses, releases, the hands-free controls
// and ticks into commands. It keeps only its phase and compares the dates it is
// given; every window is strict, so exactly 0.5 s is outside it.
class HandsFreeTracker {
public:
    struct Holding {
        TimePoint since;
        bool operator==(const Holding&) const = default;
    };
    struct AwaitingSecondPress {
        TimePoint releasedAt;
        bool operator==(const AwaitingSecondPress&) const = default;
    };
    struct Locked {
        TimePoint since;
        bool operator==(const Locked&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    using Phase = std::variant<Holding, AwaitingSecondPress, Locked, Idle>;
    using Outputs = std::vector<HandsFreeOutput>;

    // `heldFor`, on a release: the hold as the key events' own stamps measure
    // it, which a late delivery cannot shorten; without it, `at` less the press.
    Outputs pushToTalk(ShortcutPhase key, TimePoint at, std::optional<Seconds> heldFor = std::nullopt);
    Outputs barClick(TimePoint at);
    Outputs handsFreeShortcut(TimePoint at);
    // `isKeyHeld` is asked only while holding.
    Outputs tick(TimePoint at, const std::function<bool()>& isKeyHeld);
    void reset() { m_phase = Idle {}; }

    const Phase& phase() const { return m_phase; }
    bool isLocked() const { return std::holds_alternative<Locked>(m_phase); }

    bool operator==(const HandsFreeTracker&) const = default;

private:
    Outputs endLock(TimePoint since, TimePoint at);

    Phase m_phase {Idle {}};
};

} // namespace zorvi
