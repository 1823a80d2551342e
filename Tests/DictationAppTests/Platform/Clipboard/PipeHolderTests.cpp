#include "Platform/Clipboard/PipeHolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace zorvi::test {
namespace {

using Answer = PipeHolder::Answer;

// A child process that keeps the reading end of a pipe, as a client asking
// for clipboard data does, until the value goes.
class PipeReader {
public:
    // How the kernel keeps it from other processes' looks: not at all; as it
    // keeps a password manager that turned dumping off; as it keeps a program
    // started from a file with capabilities (KWin) from a user's programs,
    // which lack them (only root can give it some and become that user).
    enum class Kept { open, dumpingOff, capabilities };
    enum class Holding { readingEnd, nothing };

    PipeReader(Kept kept, Holding holding)
    {
        int data[2] {-1, -1};
        int go[2] {-1, -1};
        int ready[2] {-1, -1};
        if (pipe2(data, O_CLOEXEC) != 0 || pipe2(go, O_CLOEXEC) != 0 || pipe2(ready, O_CLOEXEC) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(data[1]);
            close(go[1]);
            if (holding == Holding::nothing)
                close(data[0]);
            // As a password manager does, or as the kernel does to a program started from a file with capabilities.
            if (kept == Kept::dumpingOff)
                prctl(PR_SET_DUMPABLE, 0);
            if (kept == Kept::capabilities
                && (prctl(PR_SET_KEEPCAPS, 1) != 0 || setresgid(65534, 65534, 65534) != 0
                    || setresuid(65534, 65534, 65534) != 0 || prctl(PR_SET_DUMPABLE, 1) != 0))
                _exit(1);
            close(ready[0]);
            close(ready[1]);
            char byte = 0;
            while (read(go[0], &byte, 1) < 0) { }
            _exit(0);
        }
        close(data[0]);
        close(go[0]);
        close(ready[1]);
        // The child is set up once it closed its end of `ready`.
        char byte = 0;
        while (read(ready[0], &byte, 1) < 0) { }
        close(ready[0]);
        m_writingEnd = data[1];
        m_go = go[1];
    }
    ~PipeReader()
    {
        close(m_go);
        close(m_writingEnd);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    pid_t pid() const { return m_pid; }
    int writingEnd() const { return m_writingEnd; }

private:
    pid_t m_pid {-1};
    int m_writingEnd {-1};
    int m_go {-1};
};

// The look as an unprivileged user makes it: root may look into any process.
Answer lookAsAUser(pid_t pid, int fd)
{
    if (geteuid() != 0)
        return PipeHolder::holds(pid, fd);
    const pid_t looker = fork();
    if (looker == 0) {
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
            _exit(100);
        _exit(static_cast<int>(PipeHolder::holds(pid, fd)));
    }
    int status = 0;
    waitpid(looker, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    EXPECT_LT(code, 100) << "the look could not run as another user";
    return static_cast<Answer>(code);
}

TEST(PipeHolder, TellsTheReaderOfAPipe)
{
    // The bystander first: a child forked later would hold the reader's pipe too.
    const PipeReader bystander(PipeReader::Kept::open, PipeReader::Holding::nothing);
    const PipeReader reader(PipeReader::Kept::open, PipeReader::Holding::readingEnd);
    ASSERT_GT(reader.pid(), 0);
    ASSERT_GT(bystander.pid(), 0);
    EXPECT_EQ(PipeHolder::holds(reader.pid(), reader.writingEnd()), Answer::holds);
    EXPECT_EQ(PipeHolder::holds(bystander.pid(), reader.writingEnd()), Answer::holdsNot);
    // What is no pipe tells nobody.
    const int file = open("/dev/null", O_WRONLY | O_CLOEXEC);
    EXPECT_EQ(PipeHolder::holds(getpid(), file), Answer::holdsNot);
    close(file);
}

TEST(PipeHolder, AProcessGoneHoldsNothing)
{
    int fds[2] {-1, -1};
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(PipeHolder::holds(child, fds[1]), Answer::holdsNot);
    close(fds[0]);
    close(fds[1]);
}

// Another user's program may not look into either: which tells neither that
// it holds the pipe nor that it does not.
TEST(PipeHolder, AProcessThatCannotBeLookedIntoTellsNeitherWay)
{
    for (const auto kept : {PipeReader::Kept::dumpingOff, PipeReader::Kept::capabilities}) {
        if (kept == PipeReader::Kept::capabilities && geteuid() != 0)
            continue;
        SCOPED_TRACE(kept == PipeReader::Kept::dumpingOff ? "dumping off" : "capabilities the looker lacks");
        const PipeReader reader(kept, PipeReader::Holding::readingEnd);
        ASSERT_GT(reader.pid(), 0);
        EXPECT_EQ(lookAsAUser(reader.pid(), reader.writingEnd()), Answer::cannotTell);
    }
}

} // namespace
} // namespace zorvi::test
