#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace zorvi {

// Waits on the main thread without blocking it: the event loop keeps running,
// so the clipboard is served, timers fire and input arrives meanwhile.
namespace EventPump {

void runFor(std::chrono::milliseconds duration);
// Runs the event loop until `done` holds or the limit passes; gives whether it held.
bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
    std::chrono::milliseconds step = std::chrono::milliseconds(10));
// Runs `work` on a thread of its own while the event loop runs here, and
// returns when it is done: for calls that block while the other side may
// wait for us, such as reading a field that is fetching our clipboard.
void runWhile(const std::function<void()>& work);

// Runs the event loop until `done` holds or the limit passes, looking again
// each time `sender` emits `signal`: the wait ends with the event that ends
// it, not at the end of a slice. Gives whether `done` held.
template <typename Sender, typename Signal>
bool runUntilSignalled(
    const std::function<bool()>& done, std::chrono::milliseconds limit, const Sender* sender, Signal signal)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(sender, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    deadline.start(limit);
    loop.exec();
    return done();
}

} // namespace EventPump

} // namespace zorvi
