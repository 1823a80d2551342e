#include "History/EncryptedFileHistoryBackend.h"
#include "History/HistoryCipher.h"
#include "Support/DiskFileSystem.h"
#include "Twins/InMemoryFileSystem.h"
#include "Twins/InMemoryHistoryKey.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <type_traits>

namespace zorvi {
namespace {

constexpr int entryCount = 10'000;

HistoryEntry benchEntry(int index)
{
    return HistoryEntry {
        .id = "entry-" + std::to_string(index),
        .createdAt = fromUnixMilliseconds(1'700'000'000'000 + std::int64_t {index} * 60'000),
        .appName = "org.gnome.TextEditor",
        .raw = "so um this is dictation number " + std::to_string(index) + " about the quarterly report",
        .cleaned = "This is dictation number " + std::to_string(index) + " about the quarterly report.",
        .final = "This is dictation number " + std::to_string(index) + " about the quarterly report.",
        .words = 9,
        .durationMs = 4'200,
        .speechMs = 3'900,
        .status = HistoryStatus::done,
        .aiEditUndone = false,
        .needsUpload = false,
    };
}

// A history folder under the temporary folder (disk) or in memory, removed afterwards.
template <typename Files> struct Workspace {
    std::filesystem::path root;
    std::shared_ptr<Files> files = std::make_shared<Files>();
    std::shared_ptr<InMemoryHistoryKey> keys
        = std::make_shared<InMemoryHistoryKey>(HistoryCipher::newKey(), InMemoryHistoryKey::Origin::stored);

    Workspace()
        : root(std::is_same_v<Files, DiskFileSystem>
                ? std::filesystem::temp_directory_path() / ("zorvi-bench-" + makeUuid())
                : std::filesystem::path("/bench"))
    { }
    ~Workspace()
    {
        std::error_code ignored;
        if constexpr (std::is_same_v<Files, DiskFileSystem>)
            std::filesystem::remove_all(root, ignored);
    }

    EncryptedFileHistoryBackend store() { return EncryptedFileHistoryBackend(root / "history", keys, files); }

    void fill()
    {
        auto backend = store();
        for (int index = 0; index < entryCount; ++index)
            backend.write(benchEntry(index), std::nullopt);
    }
};

// Writing 10,000 entries one by one into a new store: each is sealed and replaces its file atomically.
template <typename Files> void storeTenThousand(benchmark::State& state)
{
    std::unique_ptr<Workspace<Files>> workspace;
    for (auto _ : state) {
        state.PauseTiming();
        workspace = std::make_unique<Workspace<Files>>();
        state.ResumeTiming();
        workspace->fill();
    }
    state.SetItemsProcessed(state.iterations() * entryCount);
}

// Opening a store of 10,000 entries: listing the folder, reading and opening every file.
template <typename Files> void openTenThousand(benchmark::State& state)
{
    Workspace<Files> workspace;
    workspace.fill();
    for (auto _ : state) {
        auto backend = workspace.store();
        benchmark::DoNotOptimize(backend.open());
    }
    state.SetItemsProcessed(state.iterations() * entryCount);
}

// One page of 50 out of 10,000 from the index, as the history list asks for it.
void listPage(benchmark::State& state, std::optional<std::string> search)
{
    Workspace<InMemoryFileSystem> workspace;
    workspace.fill();
    auto backend = workspace.store();
    backend.open();
    for (auto _ : state)
        benchmark::DoNotOptimize(backend.list(std::nullopt, 50, search));
}

BENCHMARK(storeTenThousand<DiskFileSystem>)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(storeTenThousand<InMemoryFileSystem>)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(openTenThousand<DiskFileSystem>)->Unit(benchmark::kMillisecond);
BENCHMARK(openTenThousand<InMemoryFileSystem>)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(listPage, newest, std::nullopt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(listPage, search, std::string("QUARTERLY report 99"))->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi
