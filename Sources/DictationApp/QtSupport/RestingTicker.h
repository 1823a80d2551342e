#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace zorvi::app {

// A main-thread timer that ticks often while there is work to time and
// seldom at rest. After each tick `resting` gives the interval for the next:
// none while there is work to time (the busy interval), else how long the
// rest may last. While it rests, whatever wakes the main thread (input, a
// socket, a window, work posted from another thread) brings the next tick
// back within the busy interval, so work that starts at rest is timed as
// promptly as before. Just after a tick, when most wake-ups are the tick's
// own work finishing, only one that leaves work to time (`resting` gives
// none) does.
class RestingTicker final : public QObject {
    Q_OBJECT

public:
    using Resting = std::function<std::optional<std::chrono::milliseconds>()>;

    RestingTicker(std::chrono::milliseconds busy, std::function<void()> tick, Resting resting);

    void start();
    void stop() { m_timer.stop(); }
    bool resting() const { return m_rests; }
    std::chrono::milliseconds interval() const { return m_timer.intervalAsDuration(); }

private:
    void ticked();
    void mainThreadAwake();

    const std::chrono::milliseconds m_busy;
    const std::function<void()> m_tick;
    const Resting m_resting;
    QTimer m_timer;
    QElapsedTimer m_tickedAt;
    bool m_rests {false};
};

} // namespace zorvi::app
