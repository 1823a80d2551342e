// The home page over a heavy user's history: 100,000 saved dictations. It
// must show its first rows within 100 ms of opening, scroll to the end of
// what it lists with every frame under 16 ms, and grow the process by less
// than 50 MiB: only the rows on screen exist as widgets.
#include "HistoryStore/DispatchHistoryQueue.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/InlineHistoryQueue.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Text/FontLoader.h"
#include "Look/PageWindow.h"
#include "MainPages/Home/HistoryListView.h"
#include "MainPages/Home/HomePage.h"
#include "Models/SettingsStoreObject.h"
#include "Ports/AudioEncoderPort.h"
#include "Snapshot/SnapshotSession.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryHistoryBackend.h"

#include <QFile>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <unistd.h>

namespace zorvi::app {
namespace {

constexpr int heavyHistory = 100'000;

class BenchNoEncoder final : public AudioEncoderPort {
public:
    Bytes encodeAAC(const Bytes&) override { return {}; }
};

// Every fourth dictation Arabic, every seventh a short paragraph pair.
HistoryEntry homeBenchEntry(int index, TimePoint now)
{
    const std::string number = std::to_string(index);
    std::string text = index % 4 == 0
        ? "محتاجين نراجع الأرقام بتاعة الحملة رقم " + number + " قبل الاجتماع بكرة الصبح."
        : "Dictation " + number + ": send the quarterly numbers to the team before Thursday's review.";
    if (index % 7 == 0)
        text += "\nAnd remind everyone to bring the updated forecast.";
    return HistoryEntry {
        .id = "entry-" + number,
        .createdAt = now - std::chrono::minutes(7 * index + 1),
        .appName = index % 3 == 0 ? "org.gnome.TextEditor" : "org.mozilla.firefox",
        .raw = text,
        .cleaned = text,
        .final = text,
        .words = 12,
        .durationMs = 4'000,
        .status = index % 29 == 0 ? HistoryStatus::cancelled : HistoryStatus::done,
    };
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    const double pages = fields.size() > 1 ? fields[1].toDouble() : 0;
    return pages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The history store over the heavy history, made once for every row. As in
// the application, it lists on a thread of its own and answers on the main
// thread's event loop.
std::shared_ptr<HistoryStore> heavyStore(TimePoint now)
{
    auto backend = std::make_shared<InMemoryHistoryBackend>();
    for (int index = 0; index < heavyHistory; ++index)
        backend->write(homeBenchEntry(index, now), std::nullopt);
    auto history = std::make_shared<HistoryStore>(HistoryStore::Collaborators {
        .backend = backend,
        .mode = [] { return std::optional(LocalStorageMode::store); },
        .now = [now] { return now; },
        .encoder = std::make_shared<BenchNoEncoder>(),
        .io = std::make_shared<DispatchHistoryQueue>("home-bench-io"),
        .encodeQueue = std::make_shared<InlineHistoryQueue>(),
        .onMain
        = [](std::function<void()> work) { QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection); },
    });
    history->start();
    // The store's own opening work over the heavy history is done before any page opens.
    static_cast<void>(history->list(std::nullopt, 1, std::nullopt));
    return history;
}

// What every row starts from: the bundled fonts, one clock, the heavy
// history's store, and a settings store per opening whose home model lists it.
class HeavyHistory {
public:
    HeavyHistory()
    {
        FontLoader::registerBundledFonts(Diagnostics::silent());
        SystemSymbol::useAdwaitaTheme();
    }

    std::unique_ptr<SettingsStoreObject> freshStore()
    {
        auto store = m_session.freshStore(Lang::en);
        HomeHistoryModel& home = store->store().home();
        home.setCollaborators({.now = [now = m_now] { return now; },
            .calendar = HistoryCalendar {"UTC"},
            .checklistMemory = GettingStartedMemory::inDefaults(std::make_shared<InMemoryDefaults>())});
        home.setStore(m_history);
        return store;
    }

private:
    TimePoint m_now {std::chrono::system_clock::now()};
    std::shared_ptr<HistoryStore> m_history {heavyStore(m_now)};
    SnapshotSession m_session;
};

bool rowsShown(const HomePage& page)
{
    return page.listView() && !page.listView()->rowViews().empty();
}

// Draws the window until the page shows rows, or a while has passed.
void drawUntilRows(PageWindow& window, const HomePage& page, const QElapsedTimer& since)
{
    window.draw();
    while (!rowsShown(page) && since.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window.draw();
    }
}

// The first opening: the model holds nothing yet, and the page shows its
// rows once the store has answered.
void BM_HomePageOverAHeavyHistory(benchmark::State& state)
{
    HeavyHistory heavy;

    double firstRows = 0;
    double firstRowsCpu = 0;
    double worstFrame = 0;
    double worstFrameCpu = 0;
    double growth = 0;
    int frames = 0;
    int listed = 0;
    for (auto _ : state) {
        const auto store = heavy.freshStore();
        const double before = residentMiB();

        QElapsedTimer opening;
        opening.start();
        const ThreadClock openingCpu;
        HomePageModel model(*store);
        auto* page = new HomePage(model);
        PageWindow window(page);
        drawUntilRows(window, *page, opening);
        firstRows = elapsedMs(opening);
        firstRowsCpu = openingCpu.elapsedMs();
        if (!rowsShown(*page))
            state.SkipWithError("no rows shown");
        listed = page->listView() ? page->listView()->rowCount() : 0;

        // Down to the end a wheel step at a time, each step drawn, once the page has its height.
        QScrollBar* bar = window.area()->verticalScrollBar();
        QElapsedTimer settling;
        settling.start();
        while (bar->maximum() == 0 && settling.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        worstFrame = 0;
        worstFrameCpu = 0;
        frames = 0;
        while (bar->value() < bar->maximum()) {
            QElapsedTimer step;
            step.start();
            const ThreadClock stepCpu;
            bar->setValue(std::min(bar->maximum(), bar->value() + 120));
            window.draw();
            worstFrame = std::max(worstFrame, elapsedMs(step));
            worstFrameCpu = std::max(worstFrameCpu, stepCpu.elapsedMs());
            ++frames;
        }
        growth = residentMiB() - before;
    }
    state.counters["first_rows_ms"] = firstRows;
    state.counters["worst_frame_ms"] = worstFrame;
    state.counters["first_rows_cpu_ms"] = firstRowsCpu;
    state.counters["worst_frame_cpu_ms"] = worstFrameCpu;
    state.counters["frames"] = frames;
    state.counters["rows_listed"] = listed;
    state.counters["rss_growth_mib"] = growth;
}
BENCHMARK(BM_HomePageOverAHeavyHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

// The page made again over the model that listed the history before, as when
// the user comes back to it from another page: the rows it holds show at
// once, while the store is asked again.
void BM_HomePageOpenedAgain(benchmark::State& state)
{
    HeavyHistory heavy;

    double firstRows = 0;
    double firstRowsCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto store = heavy.freshStore();
        HomePageModel model(*store);
        {
            QElapsedTimer first;
            first.start();
            auto* page = new HomePage(model);
            PageWindow window(page);
            drawUntilRows(window, *page, first);
            // The store's answer to the page's own showing is in.
            QApplication::processEvents();
        }
        state.ResumeTiming();

        QElapsedTimer opening;
        opening.start();
        const ThreadClock openingCpu;
        auto* page = new HomePage(model);
        PageWindow window(page);
        window.draw();
        firstRows = elapsedMs(opening);
        firstRowsCpu = openingCpu.elapsedMs();
        if (!rowsShown(*page))
            state.SkipWithError("no rows shown at once");
    }
    state.counters["first_rows_ms"] = firstRows;
    state.counters["first_rows_cpu_ms"] = firstRowsCpu;
}
BENCHMARK(BM_HomePageOpenedAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zorvi::app
