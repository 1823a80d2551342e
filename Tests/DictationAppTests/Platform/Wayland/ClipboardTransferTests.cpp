#include "Platform/Wayland/ClipboardTransfer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace zorvi {
namespace {

using namespace std::chrono_literals;

bool pipeSignalPending()
{
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

bool pipeSignalBlocked()
{
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, SIGPIPE) == 1;
}

// A clipboard reader that closed its end (or died) before reading: the write
// fails and the test process, like the application, lives on with its signal
// mask as it was and no SIGPIPE waiting. Written in a child first, where the
// signal's default action would end the process, so a failure here does not
// take the test program with it.
TEST(ClipboardTransferTest, AReaderThatClosedItsEndEndsOnlyTheWrite)
{
    const QByteArray data(256 * 1024, 'x');
    const auto writeToClosedReader = [&] {
        int fds[2] {-1, -1};
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        close(fds[0]);
        ClipboardTransfer::writeAll(fds[1], data, 1s);
        close(fds[1]);
    };

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGPIPE, SIG_DFL);
        writeToClosedReader();
        _exit(pipeSignalPending() || pipeSignalBlocked() ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a SIGPIPE was left waiting or the mask was not restored";

    writeToClosedReader();
    EXPECT_FALSE(pipeSignalPending());
    EXPECT_FALSE(pipeSignalBlocked());
}

} // namespace
} // namespace zorvi
