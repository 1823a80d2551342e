#include "Adapters/Typing/EventPump.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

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

} // namespace zorvi::EventPump
