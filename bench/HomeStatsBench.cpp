#include "History/HistoryCalendar.h"
#include "Insights/HomeStats.h"
#include "Ports/AppMetric.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace zorvi {
namespace {

// A metrics log of 100,000 dictations over the last 200 days, as the writer
// makes them, with a cancelled dictation now and then: what the home page reads
// when it opens for a heavy user (the log rotates at 5 MiB, so two files hold
// about this many lines).
struct HeavyMetricsLog {
    static constexpr int lineCount = 100'000;
    const TimePoint now = fromUnixSeconds(1'747'000'000);
    std::vector<std::string> lines;

    HeavyMetricsLog()
    {
        lines.reserve(lineCount);
        for (int index = 0; index < lineCount; ++index) {
            AppMetric metric;
            metric.id = "7C9E6679-7425-40DE-944B-E07FC1F90AE" + std::to_string(index % 10);
            metric.appId = "org.gnome.TextEditor";
            metric.outcome = index % 17 == 0 ? std::string(AppMetric::Outcome::cancelled)
                                             : std::string(AppMetric::Outcome::inserted);
            metric.words = 5 + index % 60;
            metric.audioMs = 1'500 + index % 20'000;
            metric.totalMs = 180 + index % 300;
            metric.quality = Quality::quick;
            lines.push_back(metric.jsonLine(now - std::chrono::seconds(lineCount - index) * 172));
        }
    }
};

void homeStatsCompute(benchmark::State& state)
{
    const HeavyMetricsLog log;
    const HistoryCalendar calendar {"Europe/Berlin"};
    for (auto _ : state)
        benchmark::DoNotOptimize(HomeStats::compute(log.lines, log.now, calendar));
    state.SetItemsProcessed(state.iterations() * HeavyMetricsLog::lineCount);
}
BENCHMARK(homeStatsCompute)->Unit(benchmark::kMillisecond);

// The lifetime word count reads the same lines without their times.
void homeStatsTotalWords(benchmark::State& state)
{
    const HeavyMetricsLog log;
    for (auto _ : state)
        benchmark::DoNotOptimize(HomeStats::totalWords(log.lines));
    state.SetItemsProcessed(state.iterations() * HeavyMetricsLog::lineCount);
}
BENCHMARK(homeStatsTotalWords)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi
