#include "TerminalSession.h"

#include "AppTestSupport/EventLoop.h"
#include "Platform/X11/ActiveWindow.h"

#include <QFile>
#include <QProcessEnvironment>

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
        m_process.start(QStringLiteral("lxterminal"),
            {QStringLiteral("--no-remote"), QStringLiteral("-e"), QStringLiteral("sh -c \"%1\"").arg(command)});
        break;
    case Program::xterm:
        m_windowClass = QStringLiteral("XTerm");
        m_process.start(QStringLiteral("xterm"),
            {QStringLiteral("-u8"), QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"), command});
        break;
    case Program::unknownTerminal:
        m_windowClass = QStringLiteral("MysteryTerm");
        m_process.start(QStringLiteral("xterm"),
            {QStringLiteral("-u8"), QStringLiteral("-name"), QStringLiteral("mysteryterm"), QStringLiteral("-class"),
                m_windowClass, QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"), command});
        break;
    }
}

TerminalSession::~TerminalSession()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool TerminalSession::ready(int timeoutMs)
{
    const std::string windowClass = m_windowClass.toStdString();
    return waitUntil(
        [&] {
            const auto window = ActiveWindow::current();
            return QFile::exists(m_file) && window && window->className == windowClass
                && holdsInputFocus(window->windowId);
        },
        timeoutMs);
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
