#include "Notices/NoticeQueue.h"
#include "Notices/UserDefaultsNoticeCountersStore.h"
#include "Twins/InMemoryDefaults.h"

#include <benchmark/benchmark.h>

namespace zorvi {
namespace {

// An offer that is shown at once, with its counters kept in the preferences;
// the clock moves an hour per offer, so a week of shows stays in the counters.
void noticeOffer(benchmark::State& state)
{
    TimePoint clock = fromUnixSeconds(1'700'000'000);
    auto store = std::make_shared<UserDefaultsNoticeCountersStore>(std::make_shared<InMemoryDefaults>());
    NoticeQueue queue(
        store, [&clock] { return clock; }, [] { return std::string("Asia/Riyadh"); },
        [](NoticeCategory) { return true; }, [] { return true; });
    NoticePolicy policy;
    policy.maxPerLocalDay = 1000;
    policy.maxPerWeek = 1000;
    policy.isMutable = true;
    const Notice notice(NoticeKind::updateRequired);
    for (auto _ : state) {
        clock += std::chrono::hours(1);
        benchmark::DoNotOptimize(queue.offer(notice, policy));
        queue.dismissed();
    }
}
BENCHMARK(noticeOffer)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvi
