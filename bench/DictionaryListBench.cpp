#include "Profile/DictionaryList.h"

#include <benchmark/benchmark.h>
#include <map>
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

const FullDictionary& heavyDictionary(int count)
{
    static std::map<int, FullDictionary> made;
    return made.try_emplace(count, count, count / 10).first->second;
}

// A heavy user's dictionary (`count` words and a tenth as many corrections), all rows sorted by use.
void dictionaryRowsByUse(benchmark::State& state)
{
    const FullDictionary& dictionary = heavyDictionary(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DictionaryList::rows(
            dictionary.words, dictionary.corrections, DictionaryFilter::all, DictionarySort::mostUsed, ""));
    }
}
BENCHMARK(dictionaryRowsByUse)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same made again after a change, as the settings store does: in the storage of the rows it replaces.
void dictionaryRowsByUseAgain(benchmark::State& state)
{
    const FullDictionary& dictionary = heavyDictionary(static_cast<int>(state.range(0)));
    std::vector<DictionaryRow> rows;
    for (auto _ : state) {
        DictionaryList::rows(
            dictionary.words, dictionary.corrections, DictionaryFilter::all, DictionarySort::mostUsed, "", rows);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(dictionaryRowsByUseAgain)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same, searched: one keystroke in the search field.
void dictionaryRowsSearched(benchmark::State& state)
{
    const FullDictionary& dictionary = heavyDictionary(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DictionaryList::rows(
            dictionary.words, dictionary.corrections, DictionaryFilter::all, DictionarySort::mostUsed, "cafe"));
    }
}
BENCHMARK(dictionaryRowsSearched)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi
