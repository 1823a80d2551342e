#include "AppTestSupport/EventLoop.h"

#include "Platform/Wayland/MutterClipboard.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <optional>
#include <string>

#include <signal.h>

namespace zorvi::test {
namespace {

// Another client's read of the clipboard, through a remote desktop session of
// its own (Mutter/Targets/SessionClipboard): mutter asks the owner for it.
class Reader {
public:
    Reader() { m_process.start(QStringLiteral(ZORVI_MUTTER_CLIPBOARD), {QStringLiteral("read")}); }
    ~Reader()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    // Without our event loop running, as while we wait in a call of our own.
    std::string waitBlocked()
    {
        if (!m_process.waitForFinished(20000))
            return "<no answer>";
        return m_process.readAllStandardOutput().toStdString();
    }
    std::string waitServing()
    {
        if (!waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, 20000))
            return "<no answer>";
        return m_process.readAllStandardOutput().toStdString();
    }

private:
    QProcess m_process;
};

// A field asks for the pasted text as the paste key goes down, while we still
// wait for the portal to take the key's release: what we hold is handed over
// all the same, before a client gives up waiting for it.
TEST(MutterClipboardServing, HandsOverWhatWeHoldWhileTheMainThreadWaits)
{
    MutterClipboard ours;
    ASSERT_TRUE(ours.available()) << ours.problem().toStdString();
    const std::int64_t requestsBefore = ours.dataRequests();
    ours.write({{QStringLiteral("text/plain;charset=utf-8"), QByteArrayLiteral("held while busy")}});
    // Once with our event loop running: mutter has taken the content.
    EXPECT_EQ(Reader().waitServing(), "held while busy");

    EXPECT_EQ(Reader().waitBlocked(), "held while busy");
    EXPECT_GE(ours.dataRequests(), requestsBefore + 2);
}

// Stops the remote desktop sessions that this process's connection holds, as
// mutter ends them itself: it says so with `Closed`. Another client's
// sessions refuse a stranger's call.
int stopOurMutterSessions()
{
    const QString parent = QStringLiteral("/org/gnome/Mutter/RemoteDesktop/Session");
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage tree = bus.call(QDBusMessage::createMethodCall(mutterRemoteDesktop, parent,
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")));
    if (tree.type() != QDBusMessage::ReplyMessage || tree.arguments().isEmpty())
        return 0;
    int stopped = 0;
    static const QRegularExpression node(QStringLiteral("<node name=\"([^\"]+)\""));
    for (auto match = node.globalMatch(tree.arguments().constFirst().toString()); match.hasNext();) {
        const QDBusMessage stop = bus.call(QDBusMessage::createMethodCall(mutterRemoteDesktop,
            parent + QLatin1Char('/') + match.next().captured(1), mutterRemoteDesktopSession, QStringLiteral("Stop")));
        if (stop.type() == QDBusMessage::ReplyMessage)
            ++stopped;
    }
    return stopped;
}

// mutter may end our clipboard's session: we notice, and the next dictation's
// renewal gets a new one, which holds and serves the clipboard again.
TEST(MutterClipboardServing, ServesAgainFromANewSessionOnceMutterEndedTheLast)
{
    MutterClipboard ours;
    ASSERT_TRUE(ours.available()) << ours.problem().toStdString();
    QString ended;
    ours.onEnded = [&](const QString& why) { ended = why; };
    ours.write({{QStringLiteral("text/plain;charset=utf-8"), QByteArrayLiteral("before the end")}});
    ASSERT_EQ(stopOurMutterSessions(), 1);
    ASSERT_TRUE(waitUntil([&] { return !ours.available(); }, 30000)) << "mutter's Closed went unheard";
    EXPECT_FALSE(ended.isEmpty());

    ASSERT_TRUE(ours.reopen()) << ours.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] { return ours.available(); }, 30000)) << ours.problem().toStdString();
    const std::int64_t requestsBefore = ours.dataRequests();
    ours.write({{QStringLiteral("text/plain;charset=utf-8"), QByteArrayLiteral("after the end")}});
    EXPECT_EQ(Reader().waitServing(), "after the end");
    EXPECT_GT(ours.dataRequests(), requestsBefore);
}

// mutter hangs (a stopped process) as we ask it again for a session. Asking
// stops nothing: a timer set before the request fires while it is still out.
// Once mutter answers, the new session holds and serves the clipboard. On a
// mutter of its own: one stopped under load handed later pastes stale content.
TEST(MutterHungCompositor, IsAskedAgainForItsClipboardWithoutWaitingForIt)
{
    MutterClipboard ours;
    ASSERT_TRUE(ours.available()) << ours.problem().toStdString();
    ASSERT_EQ(stopOurMutterSessions(), 1);
    ASSERT_TRUE(waitUntil([&] { return !ours.available(); }, 30000)) << "mutter's Closed went unheard";
    const QDBusReply<uint> mutter = QDBusConnection::sessionBus().interface()->servicePid(mutterRemoteDesktop);
    ASSERT_TRUE(mutter.isValid());
    const auto pid = static_cast<pid_t>(mutter.value());
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    const QString ended = ours.problem();
    std::optional<bool> whileAsking;
    // Still asking, and nothing given up yet.
    QTimer::singleShot(0, [&] { whileAsking = ours.reopening() && ours.problem() == ended; });
    const bool asked = ours.reopen();
    const bool fired = waitUntil([&] { return whileAsking.has_value(); }, 30000);
    // Going on before any check: the whole desktop waits for it.
    kill(pid, SIGCONT);
    ASSERT_TRUE(asked) << ours.problem().toStdString();
    ASSERT_TRUE(fired);
    EXPECT_TRUE(*whileAsking) << "the timer fired only once the request was over";
    EXPECT_FALSE(ours.reopen()) << "a second request went out while the first waits";

    ASSERT_TRUE(waitUntil([&] { return ours.available(); }, 60000)) << ours.problem().toStdString();
    ours.write({{QStringLiteral("text/plain;charset=utf-8"), QByteArrayLiteral("after the hang")}});
    EXPECT_EQ(Reader().waitServing(), "after the hang");
}

} // namespace
} // namespace zorvi::test
