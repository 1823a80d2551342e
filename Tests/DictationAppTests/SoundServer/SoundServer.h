#pragma once

#include "TestAudio.h"
#include "WavFile.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace zorvi::test {

// The private sound server that with-sound-server.sh started: its command-line
// tools, and feeds that play a WAV file into one of its sinks.
class SoundServer {
public:
    // Runs `pactl` and answers its standard output; empty when it failed.
    static QString pactl(const QStringList& arguments) { return pactlSucceeded(arguments).value_or(QString()); }
    // None when `pactl` failed.
    static std::optional<QString> pactlSucceeded(const QStringList& arguments)
    {
        QProcess process;
        process.start("pactl", arguments);
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // The server's process, from the file it keeps in its runtime folder; 0 when unknown.
    static pid_t pid()
    {
        QFile file(qEnvironmentVariable("PULSE_RUNTIME_PATH") + "/pid");
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return static_cast<pid_t>(file.readAll().trimmed().toInt());
    }

    // A WAV file of a gliding tone, written once per test binary.
    static QString toneFile()
    {
        static QTemporaryDir folder;
        const QString path = folder.filePath("tone.wav");
        if (!QFile::exists(path)) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            const Bytes wav = WavFile::fromPcm16kMono(fixtures::gliding(16000 * 60));
            file.write(reinterpret_cast<const char*>(wav.data()), static_cast<qint64>(wav.size()));
        }
        return path;
    }

    // Plays the tone, or another WAV file, into `sink` until the feed is destroyed, which ends the player by its PID.
    class Feed {
    public:
        explicit Feed(const QString& sink, const QStringList& extra = {}, const QString& file = toneFile())
        {
            m_process.start("paplay", QStringList {"-d", sink} + extra + QStringList {file});
            m_process.waitForStarted(5000);
        }
        ~Feed()
        {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        Feed(const Feed&) = delete;
        Feed& operator=(const Feed&) = delete;

    private:
        QProcess m_process;
    };
};

} // namespace zorvi::test
