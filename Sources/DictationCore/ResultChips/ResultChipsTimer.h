#pragma once

#include "Support/Clock.h"

#include <optional>

namespace zorvi {

// The result chips' five-second countdown, which pauses while their menu is open.
struct ResultChipsTimer {
    static constexpr double duration = 5;

    enum class Start {
        running,
        // Starts paused with the full time left.
        held,
    };

    // Set while the countdown runs.
    std::optional<TimePoint> deadline;
    // Seconds left while paused or stopped.
    double remaining {duration};
    // Paused by the open menu.
    bool held {false};

    // A stopped countdown with `remaining` (limited to 0...5) seconds left.
    static ResultChipsTimer stopped(double remaining);

    bool isRunning() const { return deadline.has_value(); }

    void start(TimePoint at, Start mode);
    // Pauses a running countdown.
    void hold(TimePoint at);
    // Continues a held countdown from where it paused.
    void resume(TimePoint at);
    void stop(TimePoint at);
    // Seconds left while running.
    std::optional<double> secondsLeft(TimePoint at) const;
    // The share of the full time left, 0...1.
    double fraction(TimePoint at) const;
    bool isExpired(TimePoint at) const { return deadline && at >= *deadline; }

    bool operator==(const ResultChipsTimer&) const = default;

private:
    double left(TimePoint at) const;
};

} // namespace zorvi
