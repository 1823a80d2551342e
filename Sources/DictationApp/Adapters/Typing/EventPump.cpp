#include "Adapters/Typing/EventPump.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <thread>

namespace zorvi::EventPump {

void runFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, std::chrono::milliseconds step)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() >= limit.count())
            return false;
        runFor(step);
    }
    return true;
}

void runWhile(const std::function<void()>& work)
{
    QEventLoop loop;
    // Queued: the loop ends in its own thread, even when the work is done
    // before it starts.
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
}

} // namespace zorvi::EventPump
