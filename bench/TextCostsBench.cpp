/*
 * Times three text operations on generated prose: joining a dictation to the text before the
 * cursor, counting words, and decoding a result frame. Inputs are built before each timed loop, so
 * only the call under test is measured.
 */
#include "Output/InsertSpacing.h"
#include "Service/ProtocolCodec.h"
#include "Text/BidiText.h"

#include <benchmark/benchmark.h>
#include <string>

namespace zorvi {
namespace {

// `count` words of dictated prose, English with some Arabic.
std::string words(std::size_t count)
{
    static const char* const vocabulary[] = {"the", "report", "meeting", "tomorrow,", "\u0643\u062A\u0627\u0628",
        "send", "please", "Berlin", "quickly.", "\u0645\u0631\u062D\u0628\u0627", "draft", "review"};
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0)
            text += index % 17 == 0 ? "\n" : " ";
        // 7 shares no factor with the 12 entries, so all of them appear before any repeats: 0, 7,
        // 2, 9 and so on.
        text += vocabulary[(index * 7) % std::size(vocabulary)];
    }
    return text;
}

// Text before the cursor of about `bytes` bytes, then a sentence to insert.
void insertSpacing(benchmark::State& state)
{
    std::string before = words(8);
    while (before.size() < static_cast<std::size_t>(state.range(0))) {
        before += ' ';
        before += words(8);
    }
    // Cuts to the exact byte count, which could fall inside a two-byte Arabic letter; at 30 it
    // falls just after the space behind the fourth word.
    before.resize(static_cast<std::size_t>(state.range(0)));
    const std::string dictated = words(40);
    for (auto _ : state)
        benchmark::DoNotOptimize(InsertSpacing::joined(dictated, before));
}
BENCHMARK(insertSpacing)->Arg(30)->Arg(7 * 1024)->Arg(74 * 1024)->Unit(benchmark::kMicrosecond);

void wordCount(benchmark::State& state)
{
    const std::string text = words(3000);
    for (auto _ : state)
        benchmark::DoNotOptimize(BidiText::wordCount(text));
}
BENCHMARK(wordCount)->Unit(benchmark::kMicrosecond);

std::string resultFrame(std::string text)
{
    // JSON strings can't hold a raw newline. The vocabulary has no quotes or backslashes, so
    // nothing else needs escaping.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, "\\n");
    // The text goes in twice, so the frame grows by two bytes per byte of text.
    return R"({"type":"result","id":"dictation-1","text":")" + text + R"(","quality":"clean","insert":"paste",)"
        + R"("timings":{"totalMs":1840},"snippets":[],"style":"as_spoken","raw":")" + text + R"("})";
}

void codecDecodeResult(benchmark::State& state)
{
    const std::string frame = resultFrame(words(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ProtocolCodec::decode(frame));
}
// A sentence, and a long dictation of 3000 words.
BENCHMARK(codecDecodeResult)->Arg(20)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvi
