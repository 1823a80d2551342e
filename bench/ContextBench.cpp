/*
 * Measures what reading the text around the cursor costs, and what finding a correction in a field
 * costs. The capture benchmarks run ContextCapture over an in-memory reader, once switched on with
 * a field of text and once switched off. The extraction benchmark compares an inserted text with a
 * larger field holding it with one word changed. The texts are built before the timed loops, so
 * building them is not measured.
 */
#include "Output/ContextCapture.h"
#include "Output/ContextPolicy.h"
#include "Output/CorrectionExtractor.h"
#include "Twins/InMemoryContextReader.h"

#include <benchmark/benchmark.h>

namespace zorvi {
namespace {

// `count` words of plain prose with some Arabic, as dictated text looks.
std::string prose(std::size_t count, std::size_t seed = 0)
{
    static const char* const vocabulary[] = {"the", "report", "meeting", "tomorrow,", "\u0643\u062A\u0627\u0628",
        "send", "please", "Berlin", "quickly.", "\u0645\u0631\u062D\u0628\u0627", "draft", "review"};
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        // 7 and the 12 vocabulary words share no factor, so twelve steps visit every word once:
        // seed 0 takes entries 0, 7, 2, 9 and so on.
        text += vocabulary[(index * 7 + seed) % std::size(vocabulary)];
        text += index % 17 == 16 ? "\n" : " ";
    }
    return text;
}

void contextCaptureRead(benchmark::State& state)
{
    const std::string text = prose(static_cast<std::size_t>(state.range(0)));
    auto reader = std::make_shared<InMemoryContextReader>();
    ContextField field;
    field.appId = "org.gnome.TextEditor";
    // Holds `text` by reference, so `text` must stay declared before the reader and the capture.
    field.readText = [&text] { return TextContext {text, text, ""}; };
    reader->setField(field);
    ContextCapture capture({
        .reader = reader,
        .skipList = ContextSkipList {{}, {"konsole"}},
        .ownAppId = "zorvi",
        .isEnabled = [] { return true; },
        .budget = ContextPolicy::budget,
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(capture.read());
}
BENCHMARK(contextCaptureRead)->Arg(10)->Arg(5000)->Unit(benchmark::kMicrosecond);

void contextCaptureDisabled(benchmark::State& state)
{
    ContextCapture capture({
        .reader = std::make_shared<InMemoryContextReader>(),
        .skipList = std::nullopt,
        .ownAppId = "zorvi",
        .isEnabled = [] { return false; },
        .budget = ContextPolicy::budget,
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(capture.begin()->wait());
}
BENCHMARK(contextCaptureDisabled)->Unit(benchmark::kMicrosecond);

// Words that never repeat, for the text around an insertion.
std::string numbered(std::size_t count, std::size_t first)
{
    std::string text;
    // Two calls share no word as long as their number ranges do not overlap.
    for (std::size_t index = first; index < first + count; ++index)
        text += "note" + std::to_string(index) + " ";
    return text;
}

// A field of `range(1)` words holding the inserted `range(0)` words, one of
// them misspelled, between other text.
void correctionExtract(benchmark::State& state)
{
    const auto insertedWords = static_cast<std::size_t>(state.range(0));
    const auto fieldWords = static_cast<std::size_t>(state.range(1));
    const std::string inserted = prose(insertedWords, 3);
    // Args {50, 500} give 225 words on each side, numbered 0 to 224 and 225 to 449. The counts are
    // unsigned, so the field must not be shorter than the insertion.
    const std::size_t around = (fieldWords - insertedWords) / 2;
    std::string changed = inserted;
    // With seed 3 "report" first comes at index 10 (73 % 12 is 1), so fewer than 11 inserted words
    // would make `replace` throw.
    changed.replace(changed.find("report"), 6, "reprot");
    const std::string field = numbered(around, 0) + changed + numbered(fieldWords - insertedWords - around, around);
    for (auto _ : state)
        benchmark::DoNotOptimize(CorrectionExtractor::extract(inserted, field));
}
BENCHMARK(correctionExtract)
    ->Args({50, 500})
    ->Args({50, 2000})
    ->Args({1000, 2000})
    ->Args({50, 5000})
    ->Args({5000, 5000})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi
