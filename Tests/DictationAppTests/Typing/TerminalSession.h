#pragma once

#include <QProcess>
#include <QString>

#include <string>

namespace zorvi::test {

// A terminal program whose shell runs `cat` into a file, byte by byte (the
// terminal's line discipline is left out of canonical mode, so nothing waits
// for a newline): what is typed into the terminal is what the file holds.
class TerminalSession {
public:
    enum class Program {
        lxterminal,
        xterm,
        // xterm under a name and class no table knows.
        unknownTerminal,
    };

    // Without `echo`, the terminal shows nothing of what is typed, as at a
    // password prompt.
    TerminalSession(Program program, QString file, bool echo = true);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Waits until its window is active and `cat` runs: a terminal started
    // beside busy cores takes tens of seconds to map and take the focus.
    bool ready(int timeoutMs = 60000);
    std::string fileText() const;
    bool waitForFile(const std::string& expected, int timeoutMs = 60000) const;

private:
    QProcess m_process {};
    QString m_file;
    QString m_windowClass;
};

} // namespace zorvi::test
