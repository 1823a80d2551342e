/*
 * Runs server.mjs under node as a child process and sends it JSON requests over loopback HTTP. The
 * constructor hands over the settings through environment variables, then reads the child's
 * standard output until it announces its port. That port and the token made at construction are
 * what get and post pass on to the static request, which can equally address a server started
 * elsewhere. A port of 0 means the server did not come up, so tests should check isRunning before
 * they send anything.
 */
#include "AppTestSupport/StandInServer.h"

#include "AppTestSupport/EventLoop.h"
#include "Platform/System/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <nlohmann/json.hpp>

namespace zorvi::test {

StandInServer::StandInServer()
    : StandInServer(QString())
{ }

// An empty `profilesDir` selects a profiles folder inside the temporary directory, which
// disappears with this object.
StandInServer::StandInServer(const QString& profilesDir)
    : m_token(makeToken())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Port 0 leaves the choice to the system, so servers running side by side don't collide; the
    // real number comes from the output below.
    environment.insert(QStringLiteral("DICTATION_PORT"), QStringLiteral("0"));
    environment.insert(QStringLiteral("DICTATION_TOKEN"), QString::fromStdString(m_token));
    environment.insert(QStringLiteral("DICTATION_PID_FILE"), m_dir.filePath(QStringLiteral("server.pid")));
    environment.insert(QStringLiteral("DICTATION_PROFILES_DIR"),
        profilesDir.isEmpty() ? m_dir.filePath(QStringLiteral("profiles")) : profilesDir);
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(sourceDir());
    // Only the error channel goes to the test's own output; standard output has to stay readable
    // here for the port.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(nodePath(), {QStringLiteral("server.mjs")});

    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QByteArray output;
    waitUntil([&] {
        // The output is accumulated because the announcement may arrive split over several reads,
        // and the pattern is matched against all of it.
        output += m_process.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch())
            m_port = match.captured(1).toInt();
        // An early exit of the process ends the wait too, with the port still 0, instead of using
        // up the whole timeout.
        return m_port != 0 || m_process.state() == QProcess::NotRunning;
    });
}

StandInServer::~StandInServer()
{
    // The server gets three seconds to shut down by itself before it is killed.
    m_process.terminate();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
}

QString StandInServer::sourceDir()
{
    return QStringLiteral(ZORVI_SERVER_DIR);
}

QString StandInServer::nodePath()
{
    return app::AppPaths::nodePath().value_or(QStringLiteral("node"));
}

std::string StandInServer::makeToken(char fill)
{
    // Another `fill` gives a token of the same length that doesn't match the default one.
    return std::string(64, fill);
}

void StandInServer::installInto(const QString& serverDir, const QByteArray& script)
{
    QDir().mkpath(serverDir);
    const QDir dir(serverDir);
    // Linking the packages lets the server's imports resolve from the new folder without copying
    // the whole tree.
    QFile::link(
        QDir(sourceDir()).filePath(QStringLiteral("node_modules")), dir.filePath(QStringLiteral("node_modules")));
    if (script.isEmpty()) {
        // server.mjs imports its sibling modules.
        const QDir source(sourceDir());
        for (const QString& name : source.entryList({QStringLiteral("*.mjs")}, QDir::Files))
            QFile::copy(source.filePath(name), dir.filePath(name));
        return;
    }
    QFile file(dir.filePath(QStringLiteral("server.mjs")));
    if (file.open(QIODevice::WriteOnly))
        file.write(script);
}

int StandInServer::freePort()
{
    QTcpServer probe;
    // The probe stops listening as it goes out of scope on return, which frees the port for the
    // caller.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QJsonObject StandInServer::request(
    int port, const std::string& token, const QByteArray& method, const QString& path, const QByteArray& body)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    request.setRawHeader("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(token));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    waitUntil([reply] { return reply->isFinished(); });
    // The status code is not passed on, and a body that isn't a JSON object, an empty one
    // included, comes back as an empty object.
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

QJsonObject StandInServer::get(const QString& path)
{
    return request(m_port, m_token, "GET", path, {});
}

QJsonObject StandInServer::post(const QString& path, const QJsonObject& body)
{
    return request(m_port, m_token, "POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

} // namespace zorvi::test
