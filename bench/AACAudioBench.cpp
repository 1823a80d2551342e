#include "AACAudioDecoder.h"
#include "AACAudioEncoder.h"
#include "FFmpegM4ACodec.h"
#include "TestAudio.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace zorvi;

namespace {

constexpr std::int64_t framesPerMinute = 16000 * 60;

std::filesystem::path benchFolder()
{
    return std::filesystem::temp_directory_path() / ("zorvi-bench-" + std::to_string(::getpid()));
}

// Minutes of audio handled per second of wall time, for the argument's length.
void countMinutes(benchmark::State& state)
{
    state.counters["audio_minutes"]
        = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}

void encodeAAC(benchmark::State& state)
{
    const Bytes pcm = zorvi::fixtures::gliding(framesPerMinute * state.range(0));
    AACAudioEncoder encoder(benchFolder(), std::make_shared<FFmpegM4ACodec>());
    for (auto _ : state)
        benchmark::DoNotOptimize(encoder.encodeAAC(pcm));
    countMinutes(state);
    std::filesystem::remove_all(benchFolder());
}

void decodeAAC(benchmark::State& state)
{
    const Bytes m4a = AACAudioEncoder(benchFolder(), std::make_shared<FFmpegM4ACodec>())
                          .encodeAAC(zorvi::fixtures::gliding(framesPerMinute * state.range(0)));
    std::filesystem::remove_all(benchFolder());
    for (auto _ : state)
        benchmark::DoNotOptimize(AACAudioDecoder::pcm16kMono(m4a));
    countMinutes(state);
}

} // namespace

// Per minute of audio, and for the longest recording (20 minutes). Wall time:
// the encoder writes on a thread of its own.
BENCHMARK(encodeAAC)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(decodeAAC)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
