#include "History/EncryptedFileHistoryBackend.h"
#include "History/HistoryCipher.h"
#include "Support/DiskFileSystem.h"
#include "Twins/InMemoryFileSystem.h"
#include "Twins/InMemoryHistoryKey.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <type_traits>

namespace zorvi {
namespace {

constexpr int entryCount = 10'000;

// Every fifth dictation is Arabic, so that searching folds more than ASCII.
HistoryEntry benchEntry(int index)
{
    const std::string number = std::to_string(index);
    const bool arabic = index % 5 == 0;
    const std::string text = arabic
        ? "\xD9\x87\xD8\xB0\xD8\xA7 \xD8\xA7\xD9\x84\xD8\xA5\xD9\x85\xD9\x84\xD8\xA7\xD8\xA1 \xD8\xB1\xD9\x82\xD9\x85 "
            + number
            + " \xD8\xB9\xD9\x86 \xD8\xAA\xD9\x82\xD8\xB1\xD9\x8A\xD8\xB1 \xD8\xA7\xD9\x84\xD8\xB1\xD8\xA8\xD8\xB9."
        : "This is dictation number " + number + " about the quarterly report.";
    return HistoryEntry {
        .id = "entry-" + number,
        .createdAt = fromUnixMilliseconds(1'700'000'000'000 + std::int64_t {index} * 60'000),
        .appName = "org.gnome.TextEditor",
        .raw = arabic ? text : "so um this is dictation number " + number + " about the quarterly report",
        .cleaned = text,
        .final = text,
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
    {
        if constexpr (std::is_same_v<Files, InMemoryFileSystem>)
            files->createPrivateFolder(root);
    }
    ~Workspace()
    {
        std::error_code ignored;
        if constexpr (std::is_same_v<Files, DiskFileSystem>)
            std::filesystem::remove_all(root, ignored);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    EncryptedFileHistoryBackend store() { return EncryptedFileHistoryBackend(root / "history", keys, files); }

    // One by one through the store: each entry is sealed and replaces its file atomically.
    void fill(int count)
    {
        auto backend = store();
        for (int index = 0; index < count; ++index)
            backend.write(benchEntry(index), std::nullopt);
    }

    // The same files, written straight (without syncing each to disk) so that large stores are quick to make.
    void fillQuickly(int count)
    {
        store().open();
        const Bytes key = keys->key();
        for (int index = 0; index < count; ++index) {
            const HistoryEntry entry = benchEntry(index);
            const Bytes sealed = HistoryCipher::seal(bytesOf(entry.encode()), key);
            const auto file = root / "history" / (entry.id + ".json");
            if constexpr (std::is_same_v<Files, DiskFileSystem>) {
                std::ofstream(file, std::ios::binary)
                    .write(reinterpret_cast<const char*>(sealed.data()), static_cast<std::streamsize>(sealed.size()));
            } else {
                files->writePrivate(file, sealed);
            }
        }
    }
};

// Made once per size and kept for every benchmark that reads it.
template <typename Files> Workspace<Files>& filled(int count)
{
    static std::map<int, std::unique_ptr<Workspace<Files>>> made;
    auto& workspace = made[count];
    if (!workspace) {
        workspace = std::make_unique<Workspace<Files>>();
        workspace->fillQuickly(count);
    }
    return *workspace;
}

// An opened store of `count` entries, kept for every benchmark that pages it.
EncryptedFileHistoryBackend& opened(int count)
{
    static std::map<int, std::unique_ptr<EncryptedFileHistoryBackend>> made;
    auto& backend = made[count];
    if (!backend) {
        backend = std::make_unique<EncryptedFileHistoryBackend>(filled<InMemoryFileSystem>(count).store());
        backend->open();
    }
    return *backend;
}

// Writing 10,000 entries one by one into a new store: each is sealed and replaces its file atomically.
template <typename Files> void storeTenThousand(benchmark::State& state)
{
    std::unique_ptr<Workspace<Files>> workspace;
    for (auto _ : state) {
        state.PauseTiming();
        workspace = std::make_unique<Workspace<Files>>();
        state.ResumeTiming();
        workspace->fill(entryCount);
    }
    state.SetItemsProcessed(state.iterations() * entryCount);
}

// Opening a store: listing the folder, reading and opening every file, as at the first look at the history.
// The first repetition is the process's first open, as a user's is: it is the
// one that takes the memory it keeps from the system, which costs a virtual
// machine about as much as reading the files. Whether the files have reached
// the disk yet makes no difference beyond the noise between runs.
template <typename Files> void historyOpen(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    Workspace<Files>& workspace = filled<Files>(count);
    for (auto _ : state) {
        auto backend = workspace.store();
        benchmark::DoNotOptimize(backend.open());
    }
    state.SetItemsProcessed(state.iterations() * count);
    if (std::is_same_v<Files, DiskFileSystem> && count == 100'000)
        state.counters["target_ms_on_one_core"] = 1'000;
}

// The floor of the open on disk: the same folder listed and every entry file
// read through the disk's folder reader, one after another, but neither
// opened by the cipher nor decoded: what one file per entry costs before any
// of the store's own work.
void historyFilesRead(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    Workspace<DiskFileSystem>& workspace = filled<DiskFileSystem>(count);
    const std::filesystem::path folder = workspace.root / "history";
    for (auto _ : state) {
        const FileSystemPort::FolderReader read = workspace.files->reader(folder);
        std::string bytes;
        std::size_t total = 0;
        for (const std::string& name : workspace.files->list(folder)) {
            if (name.ends_with(".json")) {
                read(name, bytes);
                total += bytes.size();
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The same floor read as the open reads: through the disk's quick reader of
// the folder, in the open's batches, where the kernel lets a batch of files be
// opened, read and closed with one system call.
void historyFilesReadInBatches(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    Workspace<DiskFileSystem>& workspace = filled<DiskFileSystem>(count);
    const std::filesystem::path folder = workspace.root / "history";
    for (auto _ : state) {
        const FileSystemPort::QuickFolderReader read = workspace.files->quickReader(folder);
        std::vector<std::string> names = workspace.files->list(folder);
        std::erase_if(names, [](const std::string& name) { return !name.ends_with(".json"); });
        std::vector<FileSystemPort::FolderFile> files(128);
        std::size_t total = 0;
        for (std::size_t begin = 0; begin < names.size(); begin += files.size()) {
            const std::size_t size = std::min(files.size(), names.size() - begin);
            read(std::span(names).subspan(begin, size), std::span(files).first(size));
            for (std::size_t index = 0; index < size; ++index)
                total += files[index].bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The first page of 50, newest first, as the history list asks for it.
void historyFirstPage(benchmark::State& state)
{
    auto& backend = opened(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(backend.list(std::nullopt, 50, std::nullopt));
}

// A page of 50 further down: everything created before the middle entry.
void historyMiddlePage(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    auto& backend = opened(count);
    const TimePoint middle = benchEntry(count / 2).createdAt;
    for (auto _ : state)
        benchmark::DoNotOptimize(backend.list(middle, 50, std::nullopt));
}

// A search that no entry holds, so that every entry is looked at.
void historySearchWithoutHit(benchmark::State& state)
{
    auto& backend = opened(static_cast<int>(state.range(0)));
    const std::optional<std::string> search = std::string("QUARTERLY report 99");
    for (auto _ : state)
        benchmark::DoNotOptimize(backend.list(std::nullopt, 50, search));
}

BENCHMARK(storeTenThousand<DiskFileSystem>)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(storeTenThousand<InMemoryFileSystem>)->Unit(benchmark::kMillisecond)->Iterations(3);
// The processor time of every thread the open reads on, not only the calling one's.
BENCHMARK(historyOpen<DiskFileSystem>)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(historyFilesRead)->Arg(100'000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(historyFilesReadInBatches)->Arg(100'000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(historyOpen<InMemoryFileSystem>)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(historyFirstPage)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(historyMiddlePage)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(historySearchWithoutHit)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi
