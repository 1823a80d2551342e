#include "ProcessReadings.h"
#include "Profile/DictionaryList.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>

namespace zorvi {
namespace {

// `count` words and as many corrections, Arabic and Latin mixed; many share a use count and a day.
struct FullDictionary {
    std::vector<DictionaryEntry> words;
    std::vector<Replacement> corrections;

    FullDictionary(int count, int correctionCount)
    {
        for (int index = 0; index < count; ++index) {
            const std::string createdAt = "2026-03-" + std::to_string(10 + index % 20) + "T10:00:00Z";
            DictionaryEntry entry;
            entry.id = "w-" + std::to_string(index);
            entry.term = index % 3 == 0 ? "\u0645\u064F\u0635\u0637\u0644\u062D " + std::to_string(index)
                                        : "Caf\u00E9 Term " + std::to_string(index);
            entry.source = index % 7 == 0 ? "learned" : "manual";
            entry.createdAt = createdAt;
            entry.updatedAt = createdAt;
            entry.hits = index % 17;
            entry.starred = index % 11 == 0;
            words.push_back(std::move(entry));
        }
        for (int index = 0; index < correctionCount; ++index) {
            const std::string createdAt = "2026-03-" + std::to_string(10 + index % 20) + "T10:00:00Z";
            Replacement correction;
            correction.id = "r-" + std::to_string(index);
            correction.from = "teh " + std::to_string(index);
            correction.to = "The " + std::to_string(index);
            correction.source = "manual";
            correction.createdAt = createdAt;
            correction.updatedAt = createdAt;
            correction.hits = index % 13;
            corrections.push_back(std::move(correction));
        }
    }
};

// A full dictionary (500 words) and as many corrections, searched at every redraw.
void dictionaryRows(benchmark::State& state)
{
    const FullDictionary dictionary(500, 500);
    const auto sort = static_cast<DictionarySort>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            DictionaryList::rows(dictionary.words, dictionary.corrections, DictionaryFilter::all, sort, "cafe"));
    }
}
BENCHMARK(dictionaryRows)
    ->Arg(static_cast<int>(DictionarySort::mostUsed))
    ->Arg(static_cast<int>(DictionarySort::az))
    ->Unit(benchmark::kMicrosecond);

benchmark::Counter averagePerIteration(double total)
{
    return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

const FullDictionary& heavyDictionary(int count)
{
    static std::map<int, FullDictionary> made;
    return made.try_emplace(count, count, count / 10).first->second;
}

// What a page of `count` words and a tenth as many corrections holds, as the
// settings store keeps it: the index of the filter and order, and the rows it wrote.
struct PageRows {
    const FullDictionary& dictionary;
    std::optional<DictionaryList::Index> index;
    DictionaryList::Rows rows;

    explicit PageRows(int count)
        : dictionary(heavyDictionary(count))
    { }

    void make()
    {
        if (!index)
            index.emplace(dictionary.words, dictionary.corrections, DictionaryFilter::all, DictionarySort::mostUsed);
        else
            index->make(dictionary.words, dictionary.corrections, DictionaryFilter::all, DictionarySort::mostUsed);
    }
};

// The rows a screen of the page shows, read as it draws them.
void readScreen(const DictionaryList::Rows& rows)
{
    for (std::size_t at = 0; at < std::min<std::size_t>(rows.size(), 20); ++at)
        benchmark::DoNotOptimize(rows[at]);
}

// The page's first rows, all of them sorted by use: the index made, its rows
// written into a new list and the first screen of them read, as when the
// page first shows the dictionary.
void dictionaryRowsByUse(benchmark::State& state)
{
    const FullDictionary& dictionary = heavyDictionary(static_cast<int>(state.range(0)));
    const double faults = bench::threadPageFaults();
    for (auto _ : state) {
        const DictionaryList::Index index(
            dictionary.words, dictionary.corrections, DictionaryFilter::all, DictionarySort::mostUsed);
        DictionaryList::Rows rows;
        index.rows("", rows);
        readScreen(rows);
    }
    state.counters["page_faults"] = averagePerIteration(bench::threadPageFaults() - faults);
}
BENCHMARK(dictionaryRowsByUse)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same made again after a change of the records, as the store does: the
// index in its own memory, the rows over those they replace.
void dictionaryRowsByUseAgain(benchmark::State& state)
{
    PageRows page(static_cast<int>(state.range(0)));
    page.make();
    page.index->rows("", page.rows);
    const double faults = bench::threadPageFaults();
    for (auto _ : state) {
        page.make();
        page.index->rows("", page.rows);
        readScreen(page.rows);
    }
    state.counters["page_faults"] = averagePerIteration(bench::threadPageFaults() - faults);
}
BENCHMARK(dictionaryRowsByUseAgain)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One keystroke in the search field: the rows of "cafe" written over the
// whole list, the index kept. Typing on only drops rows from them.
void dictionaryRowsSearched(benchmark::State& state)
{
    PageRows page(static_cast<int>(state.range(0)));
    page.make();
    double faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.index->rows("", page.rows);
        const double before = bench::threadPageFaults();
        state.ResumeTiming();
        page.index->rows("cafe", page.rows);
        readScreen(page.rows);
        faults += bench::threadPageFaults() - before;
    }
    state.counters["page_faults"] = averagePerIteration(faults);
}
BENCHMARK(dictionaryRowsSearched)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi
