#include "ViewChanges/ChangeDiff.h"
#include "Output/InsertSpacing.h"
#include "Text/Unicode.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// A base letter and `count` marks alternating between classes 230 and 220: the
// input on which insertion-sorting the marks into canonical order is quadratic.
std::string alternatingMarks(std::string_view base, int count)
{
    std::string text(base);
    for (int i = 0; i < count; ++i)
        text += i % 2 == 0 ? "\u0301" : "\u0323";
    return text;
}

void normaliseMarks(benchmark::State& state)
{
    const std::string text = alternatingMarks("a", static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(zorvi::Unicode::nfc(text));
}
BENCHMARK(normaliseMarks)->Arg(1'000)->Arg(80'000)->Unit(benchmark::kMillisecond);

// 80,000 marks on one word of a dictated sentence, against its rewrite.
void wordDiffOverMarks(benchmark::State& state)
{
    const std::string original = "please send " + alternatingMarks("a", 80'000) + " today";
    const std::string rewritten = "Please send " + alternatingMarks("a", 80'000) + " tomorrow.";
    for (auto _ : state)
        benchmark::DoNotOptimize(zorvi::ChangeDiff::words(original, rewritten));
}
BENCHMARK(wordDiffOverMarks)->Unit(benchmark::kMillisecond);

// Both sides of the cursor end in a period carrying 80,000 marks.
void insertSpacingOverMarks(benchmark::State& state)
{
    const std::string before = "the end" + alternatingMarks(".", 80'000);
    const std::string text = alternatingMarks(".", 80'000) + " and more";
    for (auto _ : state)
        benchmark::DoNotOptimize(zorvi::InsertSpacing::joined(text, before));
}
BENCHMARK(insertSpacingOverMarks)->Unit(benchmark::kMillisecond);

} // namespace
