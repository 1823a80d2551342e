#include "Profile/ProfileView.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <string>

namespace zorvi {
namespace {

ProfileView profileWith(int entries)
{
    ProfileView profile;
    profile.revision = 42;
    for (int index = 0; index < entries; ++index) {
        DictionaryEntry entry;
        entry.id = "entry-" + std::to_string(index);
        entry.term = index % 3 == 0 ? "\u0645\u0635\u0637\u0644\u062D " + std::to_string(index)
                                    : "Term " + std::to_string(index);
        entry.source = index % 5 == 0 ? "learned" : "manual";
        entry.createdAt = "2026-03-01T10:00:00Z";
        entry.updatedAt = "2026-03-02T11:30:00Z";
        entry.hits = index;
        profile.dictionary.push_back(std::move(entry));
    }
    return profile;
}

void profileRead(benchmark::State& state)
{
    const std::string text = dumpJson(profileWith(static_cast<int>(state.range(0))).toJson());
    for (auto _ : state)
        benchmark::DoNotOptimize(ProfileView::fromJson(*parseJson(text)));
}
BENCHMARK(profileRead)->Arg(2000)->Unit(benchmark::kMillisecond);

// Saving: the profile turned into its document and written out as JSON text.
void profileWrite(benchmark::State& state)
{
    const ProfileView profile = profileWith(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(dumpJson(profile.toJson()));
}
BENCHMARK(profileWrite)->Arg(2000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Saving as the profile's own text writer does it, a record at a time.
void profileSave(benchmark::State& state)
{
    const ProfileView profile = profileWith(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(profile.toJsonText());
}
BENCHMARK(profileSave)->Arg(2000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The JSON dump alone, of a document already built: what saving cannot go below.
void profileDumpOnly(benchmark::State& state)
{
    const OrderedJson document = profileWith(static_cast<int>(state.range(0))).toJson();
    for (auto _ : state)
        benchmark::DoNotOptimize(dumpJson(document));
}
BENCHMARK(profileDumpOnly)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi
