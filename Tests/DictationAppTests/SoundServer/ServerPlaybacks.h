#pragma once

#include "AppTestSupport/EventLoop.h"
#include "SoundServer.h"

#include <QProcess>
#include <QString>

namespace zorvi::test {

// The playbacks the sound server starts, counted from its event stream
// (`pactl subscribe`): a sound that reached the server is one more.
class ServerPlaybacks {
public:
    ServerPlaybacks()
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
            [this] { m_seen += QString::fromUtf8(m_process.readAllStandardOutput()); });
        m_process.start("pactl", {"subscribe"});
        m_process.waitForStarted(10000);
        // Counting starts once the server is heard: a change made until then
        // may come before the subscription does, so it is made again until heard.
        waitUntil([&] {
            SoundServer::pactl({"set-sink-mute", "wide_feed", "toggle"});
            SoundServer::pactl({"set-sink-mute", "wide_feed", "toggle"});
            return waitUntil([&] { return m_seen.contains(QStringLiteral("on sink #")); }, 2000);
        });
    }
    ~ServerPlaybacks()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    ServerPlaybacks(const ServerPlaybacks&) = delete;
    ServerPlaybacks& operator=(const ServerPlaybacks&) = delete;

    qsizetype started() const { return m_seen.count(QStringLiteral("'new' on sink-input")); }

private:
    QProcess m_process;
    QString m_seen;
};

} // namespace zorvi::test
