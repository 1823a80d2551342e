#pragma once

#include <QProcess>
#include <QStringList>

#include <string>

namespace zorvi::test {

// A terminal's screen on the native Wayland desktop (Targets/TerminalScreen):
// it pastes only on Ctrl+Shift+V, and keeps a Ctrl+V as the 0x16 byte a
// shell would get. The accessibility bus is switched on for it and for our
// search of its focus.
class TerminalTarget {
public:
    explicit TerminalTarget(const QStringList& arguments);
    ~TerminalTarget();
    TerminalTarget(const TerminalTarget&) = delete;
    TerminalTarget& operator=(const TerminalTarget&) = delete;

    // Its window is active with the screen focused, as it says itself.
    bool focused();
    // Waits until it took exactly `expected`.
    bool waitForText(const std::string& expected, int timeoutMs = 60000);
    // Every byte it took so far.
    const std::string& text() const { return m_text; }
    qint64 pid() const { return m_process.processId(); }

private:
    void readReports();

    QProcess m_process {};
    bool m_focused {false};
    std::string m_text {};
};

// What a dictation is sent with and styled by: the application and the
// window in front, as the desktop names them, each screen started with its
// program's name given by `nameOption` ("--app-id", "--name"). Another window
// of the same application is another window.
void expectFrontmostFollowsTheWindowInFront(const QString& nameOption);

} // namespace zorvi::test
