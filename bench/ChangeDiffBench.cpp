#include "ViewChanges/ChangeDiff.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// English and Arabic words, numbers with separators, and punctuation, as dictated text mixes them.
const std::vector<std::string> vocabulary {"the", "meeting", "moved", "to", "Thursday", "and", "we", "need", "3.5",
    "hours", "1,250", "people", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "\xD8\xB4\xD9\x83\xD8\xB1\xD8\xA7",
    "report,", "draft.", "please", "send", "it", "before", "Friday!", "budget", "v.2", "review"};

// A fixed generator so that every run compares the same texts.
class Words {
public:
    std::string next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return vocabulary[(m_state >> 33) % vocabulary.size()];
    }

private:
    std::uint64_t m_state {42};
};

struct TextPair {
    std::string original;
    std::string rewritten;
};

// `count` words each; every `editEvery`-th word inside [editFrom, editTo) is replaced.
TextPair texts(int editEvery, int editFrom, int editTo, int count = 3000)
{
    Words words;
    Words replacements;
    TextPair pair;
    for (int index = 0; index < count; ++index) {
        const std::string word = words.next();
        const std::string_view separator = index == 0 ? "" : " ";
        pair.original.append(separator).append(word);
        pair.rewritten.append(separator);
        const bool edited = index >= editFrom && index < editTo && index % editEvery == 0;
        // Appended piece by piece: GCC 12 at -O2 warns (-Wrestrict) about the inlined concatenations.
        if (edited)
            pair.rewritten.append("(").append(replacements.next()).append(")");
        else
            pair.rewritten.append(word);
    }
    return pair;
}

void run(benchmark::State& state, const TextPair& pair)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(zorvi::ChangeDiff::words(pair.original, pair.rewritten));
}

// Edits throughout 3,000 words: the middle is far above the comparison limit and is shown as one replacement.
void ChangeDiffScatteredEdits(benchmark::State& state)
{
    run(state, texts(10, 0, 3000));
}

// Edits within 900 of 3,000 words: about 1800 by 2000 tokens, under the limit, fully compared.
void ChangeDiffLocalEdits(benchmark::State& state)
{
    run(state, texts(10, 1000, 1900));
}

// 999 words with the first and the last replaced: 1997 by 2001 tokens, just
// under the limit, so the whole comparison table is worked through.
void ChangeDiffAtCellCap(benchmark::State& state)
{
    run(state, texts(998, 0, 999, 999));
}

void ChangeDiffIdentical(benchmark::State& state)
{
    run(state, texts(1, 0, 0));
}

} // namespace

BENCHMARK(ChangeDiffScatteredEdits)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeDiffLocalEdits)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeDiffAtCellCap)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeDiffIdentical)->Unit(benchmark::kMillisecond);
