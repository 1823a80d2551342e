#pragma once

#include <csignal>
#include <sys/types.h>

namespace zorvi::test {

// A program stopped as a hung one is, or one busy laying out a long page
// (SIGSTOP), until `resume` or until this goes (SIGCONT).
class StoppedProgram {
public:
    explicit StoppedProgram(long long pid)
        : m_pid(static_cast<pid_t>(pid))
        , m_stopped(::kill(m_pid, SIGSTOP) == 0)
    { }
    ~StoppedProgram() { resume(); }
    StoppedProgram(const StoppedProgram&) = delete;
    StoppedProgram& operator=(const StoppedProgram&) = delete;

    bool stopped() const { return m_stopped; }
    void resume()
    {
        if (m_stopped)
            ::kill(m_pid, SIGCONT);
        m_stopped = false;
    }

private:
    pid_t m_pid;
    bool m_stopped;
};

} // namespace zorvi::test
