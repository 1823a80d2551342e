#include "Profile/DictionaryList.h"

#include <benchmark/benchmark.h>
#include <string>

namespace zorvi {
namespace {

// A full dictionary (500 words) and as many corrections, Arabic and Latin mixed.
struct FullDictionary {
    std::vector<DictionaryEntry> words;
    std::vector<Replacement> corrections;

    FullDictionary()
    {
        for (int index = 0; index < 500; ++index) {
            const std::string createdAt = "2026-03-" + std::to_string(10 + index % 20) + "T10:00:00Z";
            DictionaryEntry entry;
            entry.id = "w-" + std::to_string(index);
            entry.term = index % 3 == 0 ? "\u0645\u064F\u0635\u0637\u0644\u062D " + std::to_string(index)
                                        : "Caf\u00E9 Term " + std::to_string(index);
            entry.createdAt = createdAt;
            entry.hits = index % 17;
            words.push_back(std::move(entry));
            Replacement correction;
            correction.id = "r-" + std::to_string(index);
            correction.from = "teh " + std::to_string(index);
            correction.to = "The " + std::to_string(index);
            correction.createdAt = createdAt;
            corrections.push_back(std::move(correction));
        }
    }
};

// The page reads the rows at every redraw: search and sort over the whole list.
void dictionaryRows(benchmark::State& state)
{
    const FullDictionary dictionary;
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

} // namespace
} // namespace zorvi
