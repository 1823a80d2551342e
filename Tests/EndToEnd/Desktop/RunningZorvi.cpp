#include "Desktop/RunningZorvi.h"

#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"
#include "Launch/LegacyMigration.h"
#include "Support/DefaultsDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>

namespace zorvi::test {

namespace {

// The cast is needed because a count in double does not convert by itself to the clock's whole
// ticks; any fraction of a tick is dropped.
RunningZorvi::TimePoint fromMilliseconds(double milliseconds)
{
    return RunningZorvi::TimePoint(std::chrono::duration_cast<RunningZorvi::TimePoint::duration>(
        std::chrono::duration<double, std::milli>(milliseconds)));
}

std::optional<RunningZorvi::TimePoint> optionalTime(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return fromMilliseconds(value.toDouble());
}

// Read anew for each request, so a token file that appears or changes later is picked up. The trim
// matters because a trailing newline must not end up in the Authorization header.
QByteArray serverToken()
{
    QFile file(QDir(RunningZorvi::supportDir()).filePath(QStringLiteral("server-token")));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// A file that is absent or does not decode counts as empty, so callers cannot tell these cases
// from a file without entries.
DefaultsDictionary readDefaults()
{
    QFile file(RunningZorvi::defaultsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return DefaultsDocument::decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
        .values.value_or(DefaultsDictionary {});
}

// A returning user has finished onboarding; a first run has no trace of an
// earlier install (no step and no migration mark), as on a new machine.
void markStart(RunningZorvi::Start start)
{
    DefaultsDictionary values = readDefaults();
    QFile file(RunningZorvi::defaultsFile());
    if (start == RunningZorvi::Start::returning) {
        // A step already stored is kept whatever its value, and the file is left untouched, so a
        // second start in the same test sees what the first one left.
        if (values.contains("onboarding.step"))
            return;
        values["onboarding.step"] = std::string("done");
    } else {
        values.erase("onboarding.step");
        values.erase(std::string(LegacyMigration::defaultsDoneKey));
    }
    // Opening a file for writing does not create its folder, and on a fresh desktop that folder
    // may not exist yet.
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::fromStdString(DefaultsDocument::encode(values)));
}

} // namespace

// An unset and an empty XDG_CONFIG_HOME are treated alike: both lead to .config in the home
// folder.
QString RunningZorvi::defaultsFile()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir(config.isEmpty() ? QDir::home().filePath(QStringLiteral(".config")) : config)
        .filePath(QStringLiteral("Zorvi/defaults.json"));
}

// Reads the file at each call, so it shows what has been written by now. A value that is not text
// gives nullopt, just as a missing key does.
std::optional<std::string> RunningZorvi::preference(const std::string& key)
{
    const DefaultsDictionary values = readDefaults();
    const auto found = values.find(key);
    if (found == values.end())
        return std::nullopt;
    const auto* text = std::get_if<std::string>(&found->second.value);
    return text ? std::optional(*text) : std::nullopt;
}

QString RunningZorvi::supportDir()
{
    // Expects XDG_DATA_HOME to be set: there is no fallback here as in defaultsFile, and an empty
    // value would make the path relative to the working folder.
    return QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Zorvi"));
}

RunningZorvi::RunningZorvi(Start start)
{
    markStart(start);
    const QString serverDir = QDir(supportDir()).filePath(QStringLiteral("server"));
    // server.mjs marks a finished installation, so a restart on the same data folder leaves the
    // server's folder as it is.
    if (!QFile::exists(QDir(serverDir).filePath(QStringLiteral("server.mjs"))))
        StandInServer::installInto(serverDir);
    m_process.setProgram(QStringLiteral(ZORVI_EXECUTABLE));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_process, &QProcess::readyRead, [this] { readOutput(); });
    m_process.start();
    m_process.waitForStarted(10000);
    // Kept as a copy because QProcess gives 0 once the process has ended; it stays 0 here if the
    // start failed.
    m_pid = m_process.processId();
}

RunningZorvi::~RunningZorvi()
{
    // terminate also returns false for a process that ended with another status; kill then finds
    // nothing running and does nothing.
    if (m_process.state() != QProcess::NotRunning && !terminate()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void RunningZorvi::readOutput()
{
    // readAll hands over only bytes not read before, so the signal and the queries can both call
    // this without doubling any text.
    m_output += m_process.readAll();
}

std::string RunningZorvi::output()
{
    readOutput();
    return m_output.toStdString();
}

bool RunningZorvi::logged(const std::string& fragment)
{
    return output().find(fragment) != std::string::npos;
}

bool RunningZorvi::correctionWindowsEnded(int timeoutMs)
{
    const auto count = [](const std::string& text, const std::string& fragment) {
        std::size_t found = 0;
        for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
            ++found;
        return found;
    };
    // Both counts come from one copy of the log, so a line arriving in between cannot upset the
    // comparison. With two begun and one ended it goes on waiting; with none begun it returns true
    // at once, so a caller that expects a window must see it begin first.
    return waitUntil(
        [&] {
            const std::string log = output();
            return count(log, "correction window began") == count(log, "correction window ended");
        },
        timeoutMs);
}

bool RunningZorvi::ready(int timeoutMs)
{
    return waitUntil(
        [this] {
            // The desktop portal's shortcuts session comes after the tap's
            // start; where the portal refuses it, the next source's tap follows.
            const std::string log = output();
            // The last tap counts, as a later one replaces a portal tap that was refused. A log
            // ending in a tap line with source=portal is not ready until the session line follows
            // it, or a newer tap line names another source.
            const auto tap = log.rfind("hotkey tap created");
            const bool awaitsPortal = tap != std::string::npos
                && log.substr(tap, log.find('\n', tap) - tap).find("source=portal") != std::string::npos
                && log.find("the desktop portal created the global shortcuts session", tap) == std::string::npos;
            // The log outlives the process, so without the check for Running a program that
            // crashed after its start would still pass as ready.
            return m_process.state() == QProcess::Running && tap != std::string::npos && !awaitsPortal
                && logged("dictation socket: ready");
        },
        timeoutMs);
}

bool RunningZorvi::hand(const QStringList& arguments, int timeoutMs)
{
    QProcess second;
    second.setProgram(QStringLiteral(ZORVI_EXECUTABLE));
    second.setArguments(arguments);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start();
    // The limit applies to the start and to the run separately, so a call can take up to twice
    // timeoutMs.
    if (!second.waitForStarted(timeoutMs))
        return false;
    const bool ended = waitUntil([&] { return second.state() == QProcess::NotRunning; }, timeoutMs);
    if (!ended) {
        second.kill();
        second.waitForFinished(2000);
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return ended && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
}

bool RunningZorvi::terminate(int timeoutMs)
{
    // Also guards the signal below: after a failed start m_pid is 0, and kill with 0 would reach
    // the test's own process group.
    if (m_process.state() == QProcess::NotRunning)
        return false;
    ::kill(static_cast<pid_t>(m_pid), SIGTERM);
    const bool ended = waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
    // Takes in the last lines written while shutting down, so output() has them for a failure
    // message.
    readOutput();
    return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

bool RunningZorvi::settled(int timeoutMs)
{
    // The indicator logs each state it shows as "indicator: <state>", a notice's
    // text on a line of its own after it.
    static const QRegularExpression shown(QStringLiteral("indicator: ([A-Za-z()]+)$"));
    // Any state not listed here counts as settled, so a new state that is part of a dictation has
    // to be added.
    static const QStringList busy {QStringLiteral("listening"), QStringLiteral("listeningLocked"),
        QStringLiteral("listeningLockedWarning"), QStringLiteral("command"), QStringLiteral("preview"),
        QStringLiteral("processing")};
    return waitUntil(
        [this] {
            // Stays empty while no state has been logged, which counts as settled; a caller should
            // first see the dictation begin. Notices do not match, as text follows their second
            // colon: "indicator: processing" sets this, "indicator: error: No sound" does not.
            QString last;
            const QStringList lines = QString::fromUtf8(QByteArray::fromStdString(output())).split(QLatin1Char('\n'));
            for (const QString& line : lines) {
                if (const auto match = shown.match(line); match.hasMatch())
                    last = match.captured(1);
            }
            return !busy.contains(last);
        },
        timeoutMs);
}

std::vector<std::string> RunningZorvi::notices()
{
    // The indicator's stand-in logs each notice as "indicator: <kind>: <text>".
    static const QRegularExpression line(QStringLiteral("indicator: ([A-Za-z]+):"));
    // The log only grows, so this list does too, and its size taken before an action serves as the
    // `from` of noticesSince after it.
    std::vector<std::string> kinds;
    auto matches = line.globalMatch(QString::fromUtf8(QByteArray::fromStdString(output())));
    while (matches.hasNext())
        kinds.push_back(matches.next().captured(1).toStdString());
    return kinds;
}

QByteArray RunningZorvi::request(const QByteArray& method, const QString& path, const QByteArray& body) const
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(builtInServerPort).arg(path)));
    request.setRawHeader("Authorization", "Bearer " + serverToken());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Shorter than the wait below, so a server that falls silent normally ends the reply with an
    // error before that wait gives up. The status is not looked at: a failed request returns
    // whatever body came, often none.
    request.setTransferTimeout(10000);
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    waitUntil([reply] { return reply->isFinished(); }, 15000);
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return answer;
}

QJsonObject RunningZorvi::get(const QString& path) const
{
    // A body that is empty or not a JSON object becomes an empty object, so a failed request looks
    // like an answer without fields, and dictations() then returns an empty list.
    return QJsonDocument::fromJson(request("GET", path, {})).object();
}

QJsonObject RunningZorvi::post(const QString& path, const QJsonObject& body) const
{
    return QJsonDocument::fromJson(request("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact))).object();
}

std::vector<RunningZorvi::Dictation> RunningZorvi::dictations() const
{
    std::vector<Dictation> list;
    for (const QJsonValue value : get(QStringLiteral("/test/dictations"))[QStringLiteral("dictations")].toArray()) {
        const QJsonObject item = value.toObject();
        list.push_back(Dictation {
            .id = item[QStringLiteral("id")].toString().toStdString(),
            .audioBytes = static_cast<std::int64_t>(item[QStringLiteral("audioBytes")].toDouble()),
            .startAt = fromMilliseconds(item[QStringLiteral("startAt")].toDouble()),
            .stopAt = optionalTime(item[QStringLiteral("stopAt")]),
            .answeredAt = optionalTime(item[QStringLiteral("answeredAt")]),
            .answer = item[QStringLiteral("answer")].toString().toStdString(),
        });
    }
    return list;
}

std::optional<RunningZorvi::Dictation> RunningZorvi::answered(int timeoutMs) const
{
    std::optional<Dictation> found;
    waitUntil(
        [&] {
            for (const Dictation& dictation : dictations()) {
                // An "error" answer ends the wait too, so the caller must look at `answer`. A
                // dictation answered before the call is returned at once.
                if (dictation.answeredAt) {
                    found = dictation;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

QByteArray RunningZorvi::audio(const std::string& dictationId) const
{
    // The id goes into the query as it is, so it must not hold characters with a meaning there,
    // such as & or #.
    return request("GET", QStringLiteral("/test/audio?id=%1").arg(QString::fromStdString(dictationId)), {});
}

std::vector<std::string> RunningZorvi::receivedTypes() const
{
    std::vector<std::string> types;
    // Goes through one connection after the other, so frames of two connections open at the same
    // time are not interleaved by time. Frames without a text type are left out.
    for (const QJsonValue connection : get(QStringLiteral("/test/received"))[QStringLiteral("connections")].toArray()) {
        for (const QJsonValue frame : connection[QStringLiteral("frames")].toArray()) {
            if (frame[QStringLiteral("type")].isString())
                types.push_back(frame[QStringLiteral("type")].toString().toStdString());
        }
    }
    return types;
}

std::optional<qint64> RunningZorvi::serverProcessId() const
{
    QFile file(QDir(supportDir()).filePath(QStringLiteral("server.pid")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool number = false;
    const qint64 pid = file.readAll().trimmed().toLongLong(&number);
    // A PID file can outlast its process, so the number counts only while /proc has an entry for
    // it.
    if (!number || !QFile::exists(QStringLiteral("/proc/%1").arg(pid)))
        return std::nullopt;
    return pid;
}

std::vector<std::string> RunningZorvi::noticesSince(std::size_t from)
{
    const auto all = notices();
    // The start is held to the list's size: with three notices, 1 gives the last two and 5 gives
    // an empty list rather than an iterator past the end.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

std::string RunningZorvi::whatHappened(std::size_t noticesFrom)
{
    std::string text = "notices:";
    for (const auto& notice : noticesSince(noticesFrom))
        text += " " + notice;
    const std::string log = output();
    std::size_t from = log.size();
    for (int lines = 0; lines < 30 && from > 0; ++lines)
        from = log.rfind('\n', from - 1);
    return text + "; log:\n" + log.substr(from == std::string::npos ? 0 : from);
}

} // namespace zorvi::test
