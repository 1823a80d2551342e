/*
 * Runs the terminal screen program as a child process and follows what it prints. Its reports
 * arrive through the event loop and update the focus flag and the text, which the waiting methods
 * watch. The last function starts two such screens to check that the frontmost lookup tells two
 * windows of one application apart.
 */
#include "TerminalTarget.h"

#include "Adapters/Typing/FrontmostApp.h"
#include "AppTestSupport/EventLoop.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcessEnvironment>

#include <cstdio>

namespace zorvi::test {

namespace {

// The session's switch, which our search of the focus asks, and which tells
// toolkits to join the bus.
bool switchAccessibilityOn()
{
    auto enable = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    enable << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
           << QVariant::fromValue(QDBusVariant(true));
    // An error or a timeout also comes back as a message, of another type, and counts as failure.
    return QDBusConnection::sessionBus().call(enable).type() == QDBusMessage::ReplyMessage;
}

} // namespace

TerminalTarget::TerminalTarget(const QStringList& arguments)
{
    if (!switchAccessibilityOn())
        std::fprintf(stderr, "the accessibility bus could not be switched on\n");
    // Only the child gets these variables; the test's own environment stays as it is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readReports(); });
    m_process.start(QStringLiteral(ZORVI_TERMINAL_SCREEN), arguments);
}

TerminalTarget::~TerminalTarget()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

void TerminalTarget::readReports()
{
    // One signal may bring several lines or part of one; an unfinished line stays buffered until
    // its newline comes.
    while (m_process.canReadLine()) {
        const QByteArray line = m_process.readLine().trimmed();
        const auto space = line.indexOf(' ');
        // "text a%20b" gives the kind "text" and the bytes "a b". A screen that took nothing
        // prints "focused " with an empty rest, which trimming leaves without a space, hence the
        // empty string.
        const QByteArray kind = space < 0 ? line : line.left(space);
        const std::string bytes
            = space < 0 ? std::string() : QByteArray::fromPercentEncoding(line.mid(space + 1)).toStdString();
        if (kind == "focused")
            m_focused = true;
        // Each report holds everything taken so far, so it replaces the text.
        if (kind == "focused" || kind == "text")
            m_text = bytes;
    }
}

bool TerminalTarget::focused()
{
    // The flag is never reset: it stays true after another window takes the focus.
    return waitUntil([this] { return m_focused; });
}

bool TerminalTarget::waitForText(const std::string& expected, int timeoutMs)
{
    return waitUntil([&] { return m_text == expected; }, timeoutMs);
}

void expectFrontmostFollowsTheWindowInFront(const QString& nameOption)
{
    FrontmostApp frontmost;
    TerminalTarget first(
        {nameOption, QStringLiteral("zorvi-test-screen"), QStringLiteral("--title"), QStringLiteral("First screen")});
    ASSERT_TRUE(first.focused());
    AppContext before;
    // The snapshot that passes is kept in `before` for the comparisons below.
    ASSERT_TRUE(waitUntil([&] {
        before = frontmost.current();
        return before.windowTitle == "First screen";
    })) << before.windowTitle;
    EXPECT_EQ(before.appId, "zorvi-test-screen");
    EXPECT_EQ(frontmost.currentAppId(), "zorvi-test-screen");
    ASSERT_TRUE(before.windowId.has_value());
    EXPECT_TRUE(frontmost.stillShows(before));

    TerminalTarget second(
        {nameOption, QStringLiteral("zorvi-test-screen"), QStringLiteral("--title"), QStringLiteral("Second screen")});
    ASSERT_TRUE(second.focused());
    ASSERT_TRUE(waitUntil([&] { return frontmost.current().windowTitle == "Second screen"; }));
    EXPECT_EQ(frontmost.currentAppId(), "zorvi-test-screen");
    // Both screens share one application id, so the window id has to tell them apart.
    EXPECT_NE(frontmost.currentWindowId(), before.windowId);
    EXPECT_FALSE(frontmost.stillShows(before));
}

} // namespace zorvi::test
