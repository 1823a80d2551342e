#include "AppTestSupport/EventLoop.h"

#include "Platform/Wayland/MutterClipboard.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <string>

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

} // namespace
} // namespace zorvi::test
