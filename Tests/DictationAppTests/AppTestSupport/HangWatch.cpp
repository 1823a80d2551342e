#include "AppTestSupport/HangWatch.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

// The sanitizers' runtime, where the program is linked with it: its stack
// traces name the functions and lines, where glibc's give addresses only.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace zorvi::test::HangWatch {

namespace {

using Clock = std::chrono::steady_clock;

// How long gdb may take to attach and walk every stack (loading the symbols of
// a large test program under the sanitizers takes a while).
constexpr std::chrono::seconds gdbLimit {180};
// How long a thread asked for its own stack (where gdb cannot serve) may take.
constexpr std::chrono::seconds threadAnswerLimit {3};

// Shared with the watching thread, and never freed: the thread may still run
// while the program ends.
struct State {
    std::mutex mutex;
    std::condition_variable changed;
    // What runs now, and until when it may.
    std::string running;
    std::optional<Clock::time_point> due;
    std::uint64_t generation {0};
    std::chrono::seconds limit {HangWatch::limit};
};

State& state()
{
    static State* shared = new State;
    return *shared;
}

void say(const std::string& text)
{
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

// Every thread's stack as gdb tells it, attached to this process; whether it could.
bool stacksFromGdb()
{
    // Where the kernel lets a process be traced only by its ancestors, the
    // debugger (our child) must be let in.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const std::string pid = std::to_string(getpid());
    const char* arguments[] = {"gdb", "-nx", "-batch", "-iex", "set debuginfod enabled off", "-p", pid.c_str(), "-ex",
        "set pagination off", "-ex", "thread apply all bt", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t gdb = 0;
    const int spawned = posix_spawnp(&gdb, "gdb", &actions, nullptr, const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    const auto until = Clock::now() + gdbLimit;
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(gdb, &status, WNOHANG)) == 0 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (ended == 0) {
        kill(gdb, SIGKILL);
        waitpid(gdb, &status, 0);
        say("hang watch: gdb did not finish within " + std::to_string(gdbLimit.count()) + " s\n");
        return false;
    }
    return ended == gdb && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::atomic<bool> stackShown {false};

void showOwnStack(int)
{
    if (__sanitizer_print_stack_trace) {
        __sanitizer_print_stack_trace();
    } else {
        void* frames[64];
        backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    }
    stackShown.store(true);
}

int stackSignal()
{
    return SIGRTMIN + 2;
}

// Where gdb cannot serve: each thread shows its own stack, asked by a signal.
void stacksFromEachThread()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return;
    const auto self = static_cast<pid_t>(syscall(SYS_gettid));
    while (const dirent* entry = readdir(tasks)) {
        const auto tid = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
        if (tid <= 0 || tid == self)
            continue;
        std::string name;
        std::getline(std::ifstream("/proc/self/task/" + std::to_string(tid) + "/comm"), name);
        say("Thread " + std::to_string(tid) + " (" + name + "):\n");
        stackShown.store(false);
        if (syscall(SYS_tgkill, getpid(), tid, stackSignal()) != 0)
            continue;
        const auto until = Clock::now() + threadAnswerLimit;
        while (!stackShown.load() && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!stackShown.load())
            say("  (it did not answer)\n");
    }
    closedir(tasks);
}

[[noreturn]] void report(const std::string& running, std::chrono::seconds limit)
{
    say("\n[  HANGS   ] " + running + " ran past the bound of " + std::to_string(limit.count())
        + " s that each test has; the stacks of the program's threads follow, and then it aborts.\n");
    if (!stacksFromGdb()) {
        say("hang watch: no stacks from gdb; each thread tells its own\n");
        stacksFromEachThread();
    }
    say("[  HANGS   ] " + running + "\n");
    std::abort();
}

void watch()
{
    State& shared = state();
    std::unique_lock lock(shared.mutex);
    for (;;) {
        const std::uint64_t seen = shared.generation;
        const auto moved = [&] { return shared.generation != seen; };
        if (!shared.due) {
            shared.changed.wait(lock, moved);
            continue;
        }
        if (shared.changed.wait_until(lock, *shared.due, moved))
            continue;
        const std::string running = shared.running;
        const std::chrono::seconds limit = shared.limit;
        lock.unlock();
        report(running, limit);
    }
}

// The bound starts again for what runs from now on.
void arm(std::string running)
{
    State& shared = state();
    {
        const std::lock_guard lock(shared.mutex);
        shared.running = std::move(running);
        shared.due = Clock::now() + shared.limit;
        ++shared.generation;
    }
    shared.changed.notify_one();
}

std::string fullName(const testing::TestInfo& test)
{
    return std::string(test.test_suite_name()) + "." + test.name();
}

class Listener final : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override { arm("the program's start, before its first test"); }
    void OnTestStart(const testing::TestInfo& test) override { arm(fullName(test)); }
    void OnTestEnd(const testing::TestInfo& test) override { arm("what follows " + fullName(test)); }
    void OnTestProgramEnd(const testing::UnitTest&) override { arm("the program's end, after its last test"); }
};

} // namespace

void install()
{
    State& shared = state();
    if (const char* seconds = std::getenv("ZORVI_TEST_HANG_SECONDS"); seconds && std::atoi(seconds) > 0)
        shared.limit = std::chrono::seconds(std::atoi(seconds));
    struct sigaction action { };
    action.sa_handler = showOwnStack;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(stackSignal(), &action, nullptr);
    // glibc loads its unwinder at the first trace, which allocates: not in a signal handler.
    void* frame = nullptr;
    backtrace(&frame, 1);
    std::thread(watch).detach();
    testing::UnitTest::GetInstance()->listeners().Append(new Listener);
}

} // namespace zorvi::test::HangWatch
