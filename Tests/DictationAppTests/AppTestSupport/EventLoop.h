#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace zorvi::test {

// Runs the event loop until `done` holds or the deadline passes; answers `done`.
// What a test waits for comes as soon as it can, so the default deadline only
// bounds a wait for something that never comes: it is long, as a loaded
// machine (or one under the sanitizers) may take many seconds to map a window
// or start a program. A wait that expects nothing to come passes its own.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// As waitUntil, for a check that costs (a screen grab, a call to another
// process): made at most every `intervalMs`, leaving the processor to the
// programs the test waits for.
inline bool waitUntilCheckingEvery(int intervalMs, const std::function<bool()>& done, int timeoutMs = 60000)
{
    QElapsedTimer since;
    return waitUntil(
        [&] {
            if (since.isValid() && since.elapsed() < intervalMs)
                return false;
            since.start();
            return done();
        },
        timeoutMs);
}

// Runs the event loop for `ms` milliseconds, so that queued deliveries arrive
// before a check that nothing more comes.
inline void settle(int ms = 400)
{
    QElapsedTimer timer;
    timer.start();
    waitUntil([&] { return timer.elapsed() >= ms; }, ms + 1000);
}

} // namespace zorvi::test
