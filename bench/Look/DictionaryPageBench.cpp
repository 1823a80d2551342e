// The dictionary page over 100,000 words: it must show its first rows within
// 100 ms of opening and follow each keystroke of a search within 30 ms, the
// list drawn each time: only the rows on screen are drawn. Beside: the rows
// made again for another order, as after any change of the words; a changed
// profile arriving while the page shows; and the page faults of each, one
// for every fresh page of memory touched.
#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Text/FontLoader.h"
#include "Look/PageWindow.h"
#include "MainPages/Dictionary/DictionaryPage.h"
#include "Models/DictionaryPageModel.h"
#include "Models/SettingsStoreObject.h"
#include "ProcessReadings.h"
#include "Samples/SampleCatalogues.h"
#include "Samples/SampleClock.h"
#include "Snapshot/SnapshotSession.h"

#include <benchmark/benchmark.h>

namespace zorvi::app {
namespace {

constexpr int heavyDictionary = 100'000;

ProfileView heavyProfile()
{
    ProfileView profile;
    profile.revision = 1;
    profile.settings.uiLanguage = "en";
    profile.settings.autoLearn = true;
    for (int index = 0; index < heavyDictionary; ++index) {
        DictionaryEntry entry;
        entry.id = "w-" + std::to_string(index);
        entry.term = index % 3 == 0 ? "\u0645\u064F\u0635\u0637\u0644\u062D " + std::to_string(index)
                                    : "Caf\u00E9 Term " + std::to_string(index);
        entry.createdAt = "2026-03-" + std::to_string(10 + index % 20) + "T10:00:00Z";
        entry.hits = index % 17;
        entry.starred = index % 11 == 0;
        entry.imported = index % 5 == 0;
        profile.dictionary.push_back(std::move(entry));
    }
    return profile;
}

void BM_DictionaryPageOverAHundredThousandWords(benchmark::State& state)
{
    FontLoader::registerBundledFonts(Diagnostics::silent());
    SystemSymbol::useAdwaitaTheme();
    const ProfileView profile = heavyProfile();
    SnapshotSession session;
    double firstRows = 0;
    double firstRowsCpu = 0;
    double worstKeystroke = 0;
    double worstKeystrokeCpu = 0;
    double firstRowsFaults = 0;
    double worstKeystrokeFaults = 0;
    double otherOrder = 0;
    double otherOrderCpu = 0;
    double otherOrderFaults = 0;
    double arrival = 0;
    double arrivalFaults = 0;
    ProfileView changedProfile = profile;
    ++changedProfile.revision;
    changedProfile.dictionary.back().hits += 100;
    for (auto _ : state) {
        // The application loads the profile at start; a page is made when the user opens it.
        const auto store = session.freshStore(Lang::en);
        store->store().loadSample(profile, Samples::samplePresets(), Samples::sampleStats(), Samples::sampleNow(), {});
        store->store().closeBanner("dictionary");
        DictionaryPageModel model(*store, {});
        // The window is open on another page, as the user left it.
        PageWindow window(new QWidget);
        window.draw();
        QElapsedTimer opening;
        opening.start();
        const ThreadClock openingCpu;
        const double openingFaults = bench::threadPageFaults();
        window.area()->setWidget(new DictionaryPage(model));
        window.draw();
        firstRows = elapsedMs(opening);
        firstRowsCpu = openingCpu.elapsedMs();
        firstRowsFaults = bench::threadPageFaults() - openingFaults;
        if (model.rows().size() != static_cast<std::size_t>(heavyDictionary))
            state.SkipWithError("the rows are not all listed");

        worstKeystroke = 0;
        worstKeystrokeCpu = 0;
        worstKeystrokeFaults = 0;
        std::string typed;
        for (const char letter : std::string("cafe term 99")) {
            typed.push_back(letter);
            QElapsedTimer keystroke;
            keystroke.start();
            const ThreadClock keystrokeCpu;
            const double keystrokeFaults = bench::threadPageFaults();
            model.setSearch(typed);
            window.draw();
            worstKeystroke = std::max(worstKeystroke, elapsedMs(keystroke));
            worstKeystrokeCpu = std::max(worstKeystrokeCpu, keystrokeCpu.elapsedMs());
            worstKeystrokeFaults = std::max(worstKeystrokeFaults, bench::threadPageFaults() - keystrokeFaults);
        }
        if (model.rows().empty())
            state.SkipWithError("the search found nothing");

        // Another order of the whole list: the store makes its rows again,
        // as after any change of the words, in the memory the first ones took.
        model.setSearch("");
        window.draw();
        QElapsedTimer reordering;
        reordering.start();
        const ThreadClock reorderingCpu;
        const double reorderingFaults = bench::threadPageFaults();
        model.chooseSort(DictionarySort::newest);
        window.draw();
        otherOrder = elapsedMs(reordering);
        otherOrderCpu = reorderingCpu.elapsedMs();
        otherOrderFaults = bench::threadPageFaults() - reorderingFaults;

        // The profile changed elsewhere arrives while the page shows: the
        // store takes it and the rows are made again for it.
        QElapsedTimer arriving;
        arriving.start();
        const double arrivingFaults = bench::threadPageFaults();
        store->store().loadSample(
            changedProfile, Samples::samplePresets(), Samples::sampleStats(), Samples::sampleNow(), {});
        window.draw();
        arrival = elapsedMs(arriving);
        arrivalFaults = bench::threadPageFaults() - arrivingFaults;
    }
    state.counters["first_rows_ms"] = firstRows;
    state.counters["worst_keystroke_ms"] = worstKeystroke;
    state.counters["first_rows_cpu_ms"] = firstRowsCpu;
    state.counters["worst_keystroke_cpu_ms"] = worstKeystrokeCpu;
    state.counters["first_rows_page_faults"] = firstRowsFaults;
    state.counters["worst_keystroke_page_faults"] = worstKeystrokeFaults;
    state.counters["other_order_ms"] = otherOrder;
    state.counters["other_order_cpu_ms"] = otherOrderCpu;
    state.counters["other_order_page_faults"] = otherOrderFaults;
    state.counters["arrival_ms"] = arrival;
    state.counters["arrival_page_faults"] = arrivalFaults;
}
BENCHMARK(BM_DictionaryPageOverAHundredThousandWords)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zorvi::app
