#pragma once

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

} // namespace EventPump

} // namespace zorvi
