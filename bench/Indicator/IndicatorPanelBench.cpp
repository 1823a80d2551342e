#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPanel/Panel/IndicatorPanel.h"
#include "Kit/Text/FontLoader.h"
#include "Models/IndicatorModelObject.h"
#include "Percentile.h"
#include "QtBenchmarkMain.h"
#include "Twins/InMemoryDefaults.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

// Last: Xlib's macros clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace zorvi::app {
namespace {

using BenchClock = std::chrono::steady_clock;

// The indicator as the application runs it, on the desktop of `make bench`
// (Xvfb and a window manager): the real window, its X11 hints and input
// shape, the session's raw pointer events and the accessibility caret.
struct BenchPanel {
    std::unique_ptr<IndicatorPanel> panel;

    BenchPanel()
    {
        FontLoader::registerBundledFonts(Diagnostics::silent());
        // The pointer rests away from the character, as it mostly does.
        QCursor::setPos(5, 5);
        panel = std::make_unique<IndicatorPanel>(IndicatorPanel::Setup {
            .defaults = std::make_shared<InMemoryDefaults>(),
            .frames = &CharacterFrames::shared(),
            .diagnostics = Diagnostics::silent(),
        });
        runFor(std::chrono::milliseconds(50));
        waitFor([&] { return panel->isOnScreen() && panel->model().model().frame().atRest; }, 5000);
        runFor(std::chrono::milliseconds(300));
    }

    static void runFor(BenchClock::duration span)
    {
        const BenchClock::time_point until = BenchClock::now() + span;
        while (BenchClock::now() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    static bool waitFor(const std::function<bool()>& done, int milliseconds)
    {
        const BenchClock::time_point until = BenchClock::now() + std::chrono::milliseconds(milliseconds);
        while (!done()) {
            if (BenchClock::now() > until)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        return true;
    }

    // What the X server shows around the character now.
    QImage onScreen() const
    {
        const QRect area = panel->window().geometry();
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage();
    }
};

double cpuSeconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The process's share of one core, and how often its event loop woke, over `span`.
struct LoadSample {
    double cpuPercent {0};
    // The main thread's share alone: the panel's own work.
    double mainThreadCpuPercent {0};
    double wakeupsPerSecond {0};
};
LoadSample measureLoad(BenchClock::duration span)
{
    int wakeups = 0;
    const QMetaObject::Connection counting = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&wakeups] { ++wakeups; });
    const double cpuBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double mainBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const BenchClock::time_point start = BenchClock::now();
    QEventLoop loop;
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(span), &loop, &QEventLoop::quit);
    loop.exec();
    const double wall = std::chrono::duration<double>(BenchClock::now() - start).count();
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    const double main = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore;
    QObject::disconnect(counting);
    return {100 * cpu / wall, 100 * main / wall, wakeups / wall};
}

// From presenting a state to the X server showing the changed character:
// the presentation, layout, input shape, paint and flush, as a user sees it.
// Alternates listening and processing, which look different from the first frame.
void BM_IndicatorStateToScreen(benchmark::State& state)
{
    BenchPanel bench;
    std::vector<double> samples;
    bool listening = false;
    for (auto _ : state) {
        listening = !listening;
        const QImage before = bench.onScreen();
        const BenchClock::time_point start = BenchClock::now();
        bench.panel->present(listening ? IndicatorState::listening() : IndicatorState::processing());
        bool changed = false;
        while (!changed && BenchClock::now() - start < std::chrono::seconds(2)) {
            QCoreApplication::processEvents();
            changed = bench.onScreen() != before;
        }
        const double seconds = std::chrono::duration<double>(BenchClock::now() - start).count();
        state.SetIterationTime(seconds);
        if (!changed) {
            state.SkipWithError("the screen never changed");
            break;
        }
        samples.push_back(seconds * 1000);
        BenchPanel::runFor(std::chrono::milliseconds(150));
    }
    if (!samples.empty()) {
        state.counters["p50_ms"] = bench::percentile(samples, 0.5);
        state.counters["p95_ms"] = bench::percentile(samples, 0.95);
    }
}
BENCHMARK(BM_IndicatorStateToScreen)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The panel on screen, resting, the pointer still: the process should sleep.
// Target: under 0.5 % of a core.
void BM_IndicatorIdleLoad(benchmark::State& state)
{
    BenchPanel bench;
    for (auto _ : state) {
        const LoadSample load = measureLoad(std::chrono::seconds(5));
        state.counters["cpu_percent"] = load.cpuPercent;
        state.counters["main_cpu_percent"] = load.mainThreadCpuPercent;
        state.counters["wakeups_per_s"] = load.wakeupsPerSecond;
    }
}
BENCHMARK(BM_IndicatorIdleLoad)->Iterations(1)->Unit(benchmark::kSecond);

// Resting, while the user moves the pointer elsewhere on the desktop 200
// times a second (another client's XTest motion, from a thread of this
// process, whose few calls count in the CPU figure): the panel hears of the
// motion once, looks at the display a second later, and listens again, so
// its main thread wakes about twice a second, not with every move.
void BM_IndicatorPointerMovingLoad(benchmark::State& state)
{
    BenchPanel bench;
    std::atomic<bool> moving {true};
    std::thread mover([&moving] {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return;
        for (int step = 0; moving; ++step) {
            XTestFakeMotionEvent(display, -1, 200 + step % 400, 200 + (step / 2) % 200, 0);
            XFlush(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        XCloseDisplay(display);
    });
    for (auto _ : state) {
        const LoadSample load = measureLoad(std::chrono::seconds(5));
        state.counters["cpu_percent"] = load.cpuPercent;
        state.counters["main_cpu_percent"] = load.mainThreadCpuPercent;
        state.counters["wakeups_per_s"] = load.wakeupsPerSecond;
    }
    moving = false;
    mover.join();
}
BENCHMARK(BM_IndicatorPointerMovingLoad)->Iterations(1)->Unit(benchmark::kSecond);

// Listening, with a microphone level 20 times a second as the capture delivers
// it: the 60 Hz character and wave animation, the clock and the caret reads.
void BM_IndicatorListeningLoad(benchmark::State& state)
{
    BenchPanel bench;
    bench.panel->present(IndicatorState::listening());
    int step = 0;
    QTimer levels;
    levels.setInterval(50);
    QObject::connect(&levels, &QTimer::timeout,
        [&] { bench.panel->setLevel(static_cast<float>(0.5 + 0.5 * std::sin(step++ * 0.7))); });
    levels.start();
    BenchPanel::runFor(std::chrono::milliseconds(500));
    for (auto _ : state) {
        const LoadSample load = measureLoad(std::chrono::seconds(5));
        state.counters["cpu_percent"] = load.cpuPercent;
        state.counters["main_cpu_percent"] = load.mainThreadCpuPercent;
        state.counters["wakeups_per_s"] = load.wakeupsPerSecond;
    }
    levels.stop();
}
BENCHMARK(BM_IndicatorListeningLoad)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace zorvi::app

int main(int argc, char** argv)
{
    return zorvi::bench::runWithQt<QApplication>(argc, argv);
}
