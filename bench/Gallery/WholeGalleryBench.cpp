// The whole snapshot run as a user starts it: the built application with
// `--snapshot DIR` over every named state and gallery sheet, in both languages
// and both appearances, into a fresh folder. `make bench` pins it to two cores,
// where it should stay under a minute. Per run it gives the wall time, the
// processor time of all the run's threads (drawing and encoding), the peak
// resident memory and the number of files written.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

double seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

struct GalleryRun {
    bool succeeded {false};
    double wallSeconds {0};
    double cpuSeconds {0};
    double peakMiB {0};
};

GalleryRun runGallery(const std::string& folder)
{
    std::string executable = ZORVI_EXECUTABLE;
    std::string option = "--snapshot";
    std::string target = folder;
    char* arguments[] = {executable.data(), option.data(), target.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its closing line says where the files went: not part of the figures.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, executable.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child)
        return {};
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, wall.count(),
        seconds(usage.ru_utime) + seconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

void BM_WholeGalleryThroughTheApplication(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("zorvi-gallery-bench-" + std::to_string(getpid()));
    GalleryRun run;
    std::size_t files = 0;
    for (auto _ : state) {
        fs::remove_all(base);
        fs::create_directories(base);
        run = runGallery(base.string());
        if (!run.succeeded) {
            state.SkipWithError("the snapshot run failed");
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        files = static_cast<std::size_t>(std::distance(fs::directory_iterator(base), fs::directory_iterator()));
    }
    fs::remove_all(base);
    state.counters["wall_s"] = run.wallSeconds;
    state.counters["cpu_s"] = run.cpuSeconds;
    state.counters["peak_mib"] = run.peakMiB;
    state.counters["files"] = static_cast<double>(files);
}
// One run is most of a minute; --benchmark_repetitions gives more.
BENCHMARK(BM_WholeGalleryThroughTheApplication)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace
