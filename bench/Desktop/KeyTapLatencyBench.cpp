#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/InjectedKeys.h"
#include "Percentile.h"
#include "Platform/KeyTap/X11KeyTap.h"
#include "Platform/X11/X11Keys.h"
#include "QtBenchmarkMain.h"
#include "Shortcuts/KeyCode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// Last: its macros clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace zorvi {
namespace {

using Clock = std::chrono::steady_clock;

// The main thread's queue: the benchmark's thread runs what the tap posts.
class MainQueue {
public:
    void post(std::function<void()> work)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_work.push_back(std::move(work));
        }
        m_ready.notify_one();
    }
    // Runs posted work until `done` holds.
    void runUntil(const std::function<bool()>& done)
    {
        while (!done()) {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [&] { return !m_work.empty(); });
            std::function<void()> work = std::move(m_work.front());
            m_work.pop_front();
            lock.unlock();
            work();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_work;
};

// From an XTest press of Right Alt to the push-to-talk hit running on the
// main thread: the display server, the raw event, the tap's thread, the
// matcher and the hop back. Needs an X display (make bench starts Xvfb).
void xtestKeyDownToHitOnMainThread(benchmark::State& state)
{
    Display* display = XOpenDisplay(nullptr);
    X11KeyTap tap;
    if (!display || !tap.permitted(TapMode::listenOnly)) {
        state.SkipWithError("needs an X display with the input extension 2.2");
        if (display)
            XCloseDisplay(display);
        return;
    }
    MainQueue main;
    HotkeyMonitor monitor(
        tap, std::make_shared<InjectedKeys>(), [&](std::function<void()> work) { main.post(std::move(work)); },
        Diagnostics::silent());
    std::vector<ShortcutHit> hits;
    monitor.setCallbacks({.onHits = [&](const std::vector<ShortcutHit>& more, const std::set<Modifier>&) {
        hits.insert(hits.end(), more.begin(), more.end());
    }});
    monitor.start(TapMode::listenOnly);
    const auto rightAlt = static_cast<unsigned>(X11Keys::fromEvdev(KeyCode::rightAlt));

    std::vector<double> samples;
    for (auto _ : state) {
        hits.clear();
        const Clock::time_point sent = Clock::now();
        XTestFakeKeyEvent(display, rightAlt, True, CurrentTime);
        XFlush(display);
        main.runUntil([&] { return !hits.empty(); });
        const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);

        XTestFakeKeyEvent(display, rightAlt, False, CurrentTime);
        XFlush(display);
        main.runUntil([&] { return hits.size() == 2; });
    }
    monitor.stop();
    XCloseDisplay(display);
    if (!samples.empty()) {
        state.counters["median_us"] = bench::percentile(samples, 0.5);
        state.counters["p95_us"] = bench::percentile(samples, 0.95);
    }
}
BENCHMARK(xtestKeyDownToHitOnMainThread)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvi

int main(int argc, char** argv)
{
    return zorvi::bench::run(argc, argv);
}
