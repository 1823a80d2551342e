#pragma once

#include "AppTestSupport/EventLoop.h"
#include "SoundServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>

namespace zorvi::test {

// Upsets the sound server's outputs the ways a desktop does while sounds play:
// the default sink goes away, the default moves to another sink, the sink is
// suspended, the server ends our playbacks or drops our connections (as a
// restarting server does), the server stops answering for a moment (a busy
// or stopped process). Each step runs `pactl` in its own process while the test's event
// loop keeps running, so that what the player does meanwhile runs too.
class SinkUpheaval {
public:
    enum class Kind { removeDefault, moveDefault, suspend, endPlaybacks, dropConnections, pauseServer };
    static constexpr Kind kinds[] = {Kind::removeDefault, Kind::moveDefault, Kind::suspend, Kind::endPlaybacks,
        Kind::dropConnections, Kind::pauseServer};

    // Starts the upheaval's first step and answers at once; `finish` ends it
    // and gives the server back its "speaker" as the default, awake.
    void begin(Kind kind)
    {
        m_kind = kind;
        switch (kind) {
        case Kind::removeDefault: {
            // A spare sink that is the default, so that removing it leaves the other sinks in place.
            const QString module = SoundServer::pactl({"load-module", "module-null-sink", "sink_name=spare"});
            SoundServer::pactl({"set-default-sink", "spare"});
            m_pending.start("pactl", {"unload-module", module});
            break;
        }
        case Kind::moveDefault:
            m_pending.start("pactl", {"set-default-sink", "wide_feed"});
            break;
        case Kind::suspend:
            m_pending.start("pactl", {"suspend-sink", "speaker", "1"});
            break;
        case Kind::endPlaybacks:
            endOurs("sink-inputs", "Sink Input", "kill-sink-input");
            break;
        case Kind::dropConnections:
            endOurs("clients", "Client", "kill-client");
            break;
        case Kind::pauseServer: {
            // The pause ends by itself: a player that waited for the server on
            // the test's thread would otherwise never let the test resume it.
            QFile pidFile(QDir(qEnvironmentVariable("PULSE_RUNTIME_PATH")).filePath("pid"));
            pidFile.open(QIODevice::ReadOnly);
            const QString pid = QString::fromUtf8(pidFile.readAll()).trimmed();
            m_pending.start("sh", {"-c", "kill -STOP " + pid + " && sleep 0.3; kill -CONT " + pid});
            break;
        }
        }
    }

    // Waits (running the event loop) until the step is done, then restores the server.
    bool finish()
    {
        const bool done = waitUntil([&] { return m_pending.state() == QProcess::NotRunning; });
        const bool ok = done && m_pending.exitStatus() == QProcess::NormalExit && m_pending.exitCode() == 0;
        if (m_kind == Kind::suspend)
            run({"suspend-sink", "speaker", "0"});
        else
            run({"set-default-sink", "speaker"});
        return ok;
    }

private:
    // Ends every object of this process the server lists under `listing` ("Client #7", …).
    void endOurs(const QString& listing, const QString& title, const QString& command)
    {
        const QString pid = QString::number(QCoreApplication::applicationPid());
        QStringList script {"true"};
        const QRegularExpression number("^" + title + " #(\\d+)");
        for (const QString& block : SoundServer::pactl({"list", listing}).split(QStringLiteral("\n\n"))) {
            const auto found = number.match(block.trimmed());
            if (found.hasMatch() && block.contains("application.process.id = \"" + pid + "\""))
                script << "pactl " + command + " " + found.captured(1);
        }
        // One that ended meanwhile is no failure.
        m_pending.start("sh", {"-c", script.join(" ; ") + " ; true"});
    }

    // As SoundServer::pactl, with the event loop running meanwhile.
    void run(const QStringList& arguments)
    {
        QProcess process;
        process.start("pactl", arguments);
        waitUntil([&] { return process.state() == QProcess::NotRunning; });
    }

    Kind m_kind {Kind::moveDefault};
    QProcess m_pending;
};

} // namespace zorvi::test
