#include "TerminalSession.h"

#include "AppTestSupport/EventLoop.h"
#include "Platform/X11/ActiveWindow.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

// Last: its macros (None, Bool, Status) clash with the headers above.
#include <X11/Xlib.h>

namespace zorvi::test {

namespace {

QString shellCommand(const QString& file, bool echo)
{
    QString quoted = file;
    quoted.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    return QStringLiteral("stty -icanon%1; exec cat >> '%2'").arg(echo ? QString() : QStringLiteral(" -echo"), quoted);
}

// The X input focus is in the window or one of its children: the window
// manager may call a window active a moment before keys go there.
bool holdsInputFocus(std::uint64_t window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    bool inside = false;
    while (focus != 0 && focus != PointerRoot && !inside) {
        inside = focus == window;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, focus, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        focus = parent == root ? 0 : parent;
    }
    XCloseDisplay(display);
    return inside;
}

// The processes below `pid`, one line of /proc/PID/stat each ("PID (NAME)
// STATE PPID ..."), with what each waits in.
std::vector<std::string> processesBelow(qint64 pid)
{
    std::vector<std::string> found;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The name may hold spaces and parentheses: the fields after it count from its last ')'.
        const qsizetype nameEnd = line.lastIndexOf(')');
        const QList<QByteArray> after = line.mid(nameEnd + 2).split(' ');
        if (nameEnd < 0 || after.size() < 2 || after[1].toLongLong() != pid)
            continue;
        QFile wchan(proc.filePath(entry + QStringLiteral("/wchan")));
        const QByteArray waits = wchan.open(QIODevice::ReadOnly) ? wchan.readAll() : QByteArray();
        found.push_back(line.left(nameEnd + 3).toStdString() + " in " + waits.toStdString());
        for (std::string& below : processesBelow(entry.toLongLong()))
            found.push_back(std::move(below));
    }
    return found;
}

} // namespace

TerminalSession::TerminalSession(Program program, QString file, bool echo)
    : m_file(std::move(file))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A UTF-8 locale, as on any desktop: xterm takes and hands on UTF-8 only then.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString command = shellCommand(m_file, echo);
    switch (program) {
    case Program::lxterminal:
        m_windowClass = QStringLiteral("Lxterminal");
        m_program = QStringLiteral("lxterminal");
        m_arguments
            = {QStringLiteral("--no-remote"), QStringLiteral("-e"), QStringLiteral("sh -c \"%1\"").arg(command)};
        break;
    case Program::xterm:
        m_windowClass = QStringLiteral("XTerm");
        m_program = QStringLiteral("xterm");
        m_arguments
            = {QStringLiteral("-u8"), QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"), command};
        break;
    case Program::unknownTerminal:
        m_windowClass = QStringLiteral("MysteryTerm");
        m_program = QStringLiteral("xterm");
        m_arguments
            = {QStringLiteral("-u8"), QStringLiteral("-name"), QStringLiteral("mysteryterm"), QStringLiteral("-class"),
                m_windowClass, QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"), command};
        break;
    }
    start();
}

void TerminalSession::start()
{
    m_activeAfter = -1;
    m_started.start();
    m_process.start(m_program, m_arguments);
}

void TerminalSession::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

TerminalSession::~TerminalSession()
{
    stop();
}

bool TerminalSession::ready(int timeoutMs)
{
    const std::string windowClass = m_windowClass.toStdString();
    bool gaveUp = false;
    std::optional<qint64> emptySince;
    const auto startedCommand = [&] {
        const auto window = ActiveWindow::current();
        const bool active = window && window->className == windowClass;
        if (active && m_activeAfter < 0)
            m_activeAfter = m_started.elapsed();
        if (QFile::exists(m_file))
            return active && holdsInputFocus(window->windowId);
        // lxterminal's window may show a moment before the command starts:
        // only a window that stays up with no process under it for seconds
        // tells of a command that never comes.
        const bool empty = m_program == QStringLiteral("lxterminal") && active && window->pid == m_process.processId()
            && processesBelow(m_process.processId()).empty();
        if (!empty)
            emptySince.reset();
        else if (!emptySince)
            emptySince = m_started.elapsed();
        gaveUp = emptySince && m_started.elapsed() - *emptySince >= 3000;
        return gaveUp;
    };
    // Beside busy processors lxterminal's terminal library may give up
    // starting the command (it allows it 30 s), and lxterminal then shows an
    // empty window: such a terminal is started once more.
    for (int attempt = 1;; ++attempt) {
        if (!waitUntil(startedCommand, timeoutMs))
            return false;
        if (!gaveUp)
            return true;
        if (attempt == 2)
            return false;
        std::fprintf(stderr, "TerminalSession: %s; starting it again\n", whatWasSeen().c_str());
        emptySince.reset();
        stop();
        start();
    }
}

std::string TerminalSession::whatWasSeen() const
{
    std::ostringstream seen;
    seen << m_windowClass.toStdString() << ": program "
         << (m_process.state() == QProcess::Running ? "running" : "ended with " + std::to_string(m_process.exitCode()))
         << " for " << m_started.elapsed() << " ms, file " << (QFile::exists(m_file) ? "opened" : "absent");
    if (m_activeAfter >= 0)
        seen << ", its window active after " << m_activeAfter << " ms";
    if (const auto window = ActiveWindow::current())
        seen << ", active window 0x" << std::hex << window->windowId << std::dec << " of class '" << window->className
             << "' (pid " << window->pid.value_or(0) << ")";
    else
        seen << ", no active window";
    if (Display* display = XOpenDisplay(nullptr)) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        seen << ", input focus 0x" << std::hex << focus << std::dec;
        XCloseDisplay(display);
    }
    for (const std::string& process : processesBelow(m_process.processId()))
        seen << "; " << process;
    return seen.str();
}

std::string TerminalSession::fileText() const
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

bool TerminalSession::waitForFile(const std::string& expected, int timeoutMs) const
{
    return waitUntil([&] { return fileText() == expected; }, timeoutMs);
}

} // namespace zorvi::test
