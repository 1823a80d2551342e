#pragma once

#include <QUrl>
#include <functional>

namespace zorvi::app::BackgroundLaunch {

// Starting another program waits until the new one runs: on a busy machine
// that wait has lasted 18 s. On the main thread every window, the talk key
// and a later start's hand-over would freeze for it, so each start runs on a
// worker thread of the application's pool.

// Runs `start` (which starts a program and says whether it did) on a worker
// thread; `refused` runs on the main thread when it did not.
void run(std::function<bool()> start, std::function<void()> refused = {});

// Hands `url` to the desktop's browser: xdg-open, or where there is none,
// what the toolkit finds.
void openUrl(const QUrl& url, std::function<void()> refused = {});

} // namespace zorvi::app::BackgroundLaunch
