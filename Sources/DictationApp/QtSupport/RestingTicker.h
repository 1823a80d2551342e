#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace zorvi::app {

// A main-thread timer that ticks often while there is work to time and
// seldom at rest. After each tick `atRest` decides the interval for the next;
// while it rests, whatever wakes the main thread (input, a socket, a window,
// work posted from another thread) brings the next tick back within the busy
// interval, so work that starts at rest is timed as promptly as before.
class RestingTicker final : public QObject {
    Q_OBJECT

public:
    struct Intervals {
        std::chrono::milliseconds busy;
        std::chrono::milliseconds rest;
    };

    RestingTicker(Intervals intervals, std::function<void()> tick, std::function<bool()> atRest);

    void start();
    void stop() { m_timer.stop(); }
    bool resting() const { return m_resting; }
    std::chrono::milliseconds interval() const { return m_timer.intervalAsDuration(); }

private:
    void ticked();
    void mainThreadAwake();

    const Intervals m_intervals;
    const std::function<void()> m_tick;
    const std::function<bool()> m_atRest;
    QTimer m_timer;
    QElapsedTimer m_tickedAt;
    bool m_resting {false};
};

} // namespace zorvi::app
