#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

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
    // beside busy cores takes tens of seconds to map and take the focus, and
    // on a machine busy beyond those cores more than a minute.
    // A terminal that shows its window but never starts the command is started again.
    bool ready(int timeoutMs = 180000);
    // What stands between it and ready, for a failure's message: the
    // program's state, the file, the active window and the input focus.
    std::string whatWasSeen() const;
    std::string fileText() const;
    // The terminal program's own process (stopped and resumed to stand for one held up).
    qint64 processId() const { return m_process.processId(); }
    bool waitForFile(const std::string& expected, int timeoutMs = 60000) const;

private:
    void start();
    void stop();

    QProcess m_process {};
    QString m_program {};
    QStringList m_arguments {};
    QString m_file;
    QString m_windowClass;
    QElapsedTimer m_started {};
    // When its window was first seen active, in ms since the start; -1 before.
    qint64 m_activeAfter {-1};
};

} // namespace zorvi::test
