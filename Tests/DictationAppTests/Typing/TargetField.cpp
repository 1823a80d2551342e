/*
 * Runs a small field program as a child process and follows it by text lines: commands are written
 * to its input, and the reports it prints are parsed into members. The waiting methods turn the
 * event loop until those members, the accessibility tree or the display show what is expected. A
 * wait that has to see a new answer clears its member before the command is written. The rest
 * plays another clipboard client through `xclip`, in processes of its own, so that selections are
 * read and owned from outside the test.
 */
#include "TargetField.h"

#include "Adapters/Typing/ContextReader.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "AppTestSupport/EventLoop.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Clipboard/SystemClipboard.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <cstdio>
#include <functional>

namespace zorvi::test {
namespace {

// The page and GTK 4 programs are known only where the build defines their paths. Without one the
// name is empty, nothing starts, and the waits for a report run out.
QString program(TargetField::Toolkit toolkit)
{
    switch (toolkit) {
    case TargetField::Toolkit::qt:
        return QStringLiteral(ZORVI_QT_FIELD);
    case TargetField::Toolkit::gtk:
        return QStringLiteral(ZORVI_GTK_FIELD);
    case TargetField::Toolkit::page:
#ifdef ZORVI_PAGE_FIELD
        return QStringLiteral(ZORVI_PAGE_FIELD);
#else
        break;
#endif
    case TargetField::Toolkit::gtk4:
#ifdef ZORVI_GTK4_FIELD
        return QStringLiteral(ZORVI_GTK4_FIELD);
#else
        // Not built for this binary: the start fails and so does the test.
        break;
#endif
    }
    return {};
}

} // namespace

TargetField::TargetField(Toolkit toolkit, QStringList arguments)
{
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readReports(); });
    QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] { errors(); });
    m_process.start(program(toolkit), arguments);
}

TargetField::~TargetField()
{
    // Ended in the destructor's body, while the members that the output handlers write to still
    // exist: waiting can deliver a last report.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

// Takes whole lines only; a partial one stays buffered until the rest arrives. The text is
// percent-encoded, so spaces and line breaks survive: `text Hello%20world` sets `m_text` to "Hello
// world". A report without a space has an empty text, and an unknown kind is ignored.
void TargetField::readReports()
{
    while (m_process.canReadLine()) {
        const QByteArray line = m_process.readLine().trimmed();
        const auto space = line.indexOf(' ');
        const QByteArray kind = space < 0 ? line : line.left(space);
        const std::string text
            = space < 0 ? std::string() : QByteArray::fromPercentEncoding(line.mid(space + 1)).toStdString();
        if (kind == "focused") {
            m_focused = true;
            m_active = true;
            m_text = text;
        } else if (kind == "focus") {
            m_focusedField = text;
            m_active = true;
        } else if (kind == "text") {
            m_text = text;
        } else if (kind == "rich") {
            m_rich = text;
        } else if (kind == "inactive") {
            // Counted only after the first focus, so that a window losing activity while it starts
            // doesn't count.
            m_deactivations += m_focused ? 1 : 0;
            m_active = false;
        } else if (kind == "copied") {
            ++m_lineCopies;
        } else if (kind == "command") {
            ++m_commands;
        } else if (kind == "return") {
            ++m_returns;
        } else if (kind == "slow") {
            m_slow = true;
        } else if (kind == "document") {
            m_document = true;
        } else if (kind == "dropped") {
            m_dropped.push_back(text);
        } else if (kind == "pasted") {
            m_pasted.push_back(text);
        } else if (kind == "offered") {
            m_offered.push_back(text);
        }
    }
}

// Reading drains the pipe, so each piece is echoed and kept once, whether the signal or a caller
// asked. The result is everything written since the start.
std::string TargetField::errors()
{
    const QByteArray written = m_process.readAllStandardError();
    std::fwrite(written.constData(), 1, static_cast<std::size_t>(written.size()), stderr);
    m_errors += written.toStdString();
    return m_errors;
}

// The answer that ends the wait is the one returned, not asked for a second time; empty if none
// came in time.
std::optional<Rect> answeredCaret()
{
    std::optional<Rect> caret;
    waitUntil([&] { return (caret = ContextReader::caretRect()).has_value(); });
    return caret;
}

// Rests on the program's own report alone, so this wait sends no accessibility calls, unlike
// `focused`.
bool TargetField::focusedAsItSays()
{
    return waitUntil([this] { return m_focused; });
}

bool TargetField::focused()
{
    // Toolkits join the accessibility bus a little after their window shows.
    return waitUntil([this] { return m_focused; })
        && waitUntil([this] { return AccessibleElement::focused(static_cast<pid_t>(pid())).has_value(); });
}

bool TargetField::frontmost()
{
    return focused() && waitUntil([this] { return FrontmostApp::application().pid == static_cast<pid_t>(pid()); });
}

// Waits without turning the event loop: `waitForReadyRead` itself emits the signal that runs
// `readReports`. `m_focused` is tested first, so the accessibility tree isn't asked before the
// program has reported its focus.
bool TargetField::frontmostUnheard()
{
    const auto target = static_cast<pid_t>(pid());
    QDeadlineTimer deadline(60000);
    while (!m_focused || !AccessibleElement::focused(target) || FrontmostApp::application().pid != target) {
        if (deadline.hasExpired())
            return false;
        // Reads its reports as they come, and nothing else of our events.
        m_process.waitForReadyRead(50);
    }
    return true;
}

// True at once while no `inactive` report has been read since the last focus, so the deactivation
// has to be seen before this is called.
bool TargetField::activeAgain()
{
    return waitUntil([this] { return m_active; });
}

bool TargetField::moveFocusTo(const std::string& name)
{
    // Cleared first, or an earlier report of the same name would end the wait before the focus
    // moved.
    m_focusedField.clear();
    m_process.write(QByteArray::fromStdString("focus " + name + "\n"));
    return waitUntil([&] { return m_focusedField == name; });
}

// Only queues the command, with no report to wait for; it goes out as the event loop turns.
void TargetField::minimize()
{
    m_process.write("minimize\n");
}

bool TargetField::openDocument()
{
    m_process.write("document\n");
    return waitUntil([&] { return m_document; });
}

bool TargetField::slowReads(int count, int ms)
{
    return slowDown("slow-reads", count, ms);
}

bool TargetField::slowStates(int count, int ms)
{
    return slowDown("slow-states", count, ms);
}

bool TargetField::busyAfterWindowStates(int ms)
{
    return told("busy-after-window-states " + std::to_string(ms));
}

// A count of 3 and 200 ms for `slow-reads` is sent as `slow-reads 3 200`.
bool TargetField::slowDown(const std::string& command, int count, int ms)
{
    return told(command + " " + std::to_string(count) + " " + std::to_string(ms));
}

// One flag answers for every command sent this way, and the report doesn't say which it meant, so
// send them one at a time.
bool TargetField::told(const std::string& command)
{
    m_slow = false;
    m_process.write(QByteArray::fromStdString(command + "\n"));
    return waitUntil([&] { return m_slow; });
}

bool TargetField::waitForText(const std::string& expected, int timeoutMs)
{
    return waitUntil([&] { return m_text == expected; }, timeoutMs);
}

bool TargetField::waitForRich(const std::string& expected, int timeoutMs)
{
    return waitUntil([&] { return m_rich == expected; }, timeoutMs);
}

namespace OtherClient {

namespace {

std::string readSelection(const QString& selection, const QString& mimeType)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
        {QStringLiteral("-o"), QStringLiteral("-selection"), selection, QStringLiteral("-t"), mimeType});
    // The event loop turns during the wait because this process may own the selection and must
    // then serve the request; blocking here would leave `xclip` unanswered.
    if (!waitUntil([&] { return xclip.state() == QProcess::NotRunning; }, 20000)) {
        xclip.kill();
        xclip.waitForFinished(1000);
        return "<no answer>";
    }
    return xclip.readAllStandardOutput().toStdString();
}

} // namespace

std::string readClipboard(const QString& mimeType)
{
    return readSelection(QStringLiteral("clipboard"), mimeType);
}

std::string readPrimary()
{
    return readSelection(QStringLiteral("primary"), QStringLiteral("UTF8_STRING"));
}

namespace {

// Reads are spaced out, since each starts a process. The last value read is returned even on a
// time-out, so a failed comparison shows what was held. A read under way can overrun `timeoutMs`.
std::string awaitSelection(const std::function<std::string()>& read, const std::string& expected, int timeoutMs)
{
    std::string held;
    waitUntilCheckingEvery(
        100,
        [&] {
            held = read();
            return held == expected;
        },
        timeoutMs);
    return held;
}

} // namespace

std::string awaitClipboard(const std::string& expected, int timeoutMs)
{
    return awaitSelection([] { return readClipboard(); }, expected, timeoutMs);
}

std::string awaitPrimary(const std::string& expected, int timeoutMs)
{
    return awaitSelection([] { return readPrimary(); }, expected, timeoutMs);
}

Copy::Copy(const std::string& text, const QString& selection, Made made)
{
    const SystemClipboard watched(selection == QStringLiteral("primary") ? SystemClipboard::Selection::primary
                                                                         : SystemClipboard::Selection::clipboard);
    // Taken before `xclip` starts, or its own window could pass for the earlier owner.
    const std::uint32_t ownerBefore = watched.owner();
    // -quiet keeps it in the foreground, so that its PID is the one we end.
    m_xclip.start(QStringLiteral("xclip"),
        {QStringLiteral("-quiet"), QStringLiteral("-selection"), selection, QStringLiteral("-i")});
    m_xclip.waitForStarted(3000);
    m_xclip.write(QByteArray::fromStdString(text));
    // `xclip` reads its input to the end before it takes the selection, so the channel must be
    // closed.
    m_xclip.closeWriteChannel();
    // This way only the owner is watched and the contents are never requested; the other way reads
    // them back.
    if (made == Made::newOwner) {
        waitUntil([&] { return watched.owner() != 0 && watched.owner() != ownerBefore; }, 5000);
        return;
    }
    // Owned once another client can read it back.
    waitUntil([&] { return readSelection(selection, QStringLiteral("UTF8_STRING")) == text; }, 5000);
}

// `xclip` serves the selection itself, so its ownership ends with the process.
Copy::~Copy()
{
    if (m_xclip.state() != QProcess::NotRunning) {
        m_xclip.kill();
        m_xclip.waitForFinished(3000);
    }
}

} // namespace OtherClient

} // namespace zorvi::test
