#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace zorvi::test {

// The loopback stand-in service, run from the source tree on a port of its
// own choosing for one test.
class StandInServer {
public:
    StandInServer();
    // Keeps the profile in `profilesDir` instead of a folder of its own.
    explicit StandInServer(const QString& profilesDir);
    ~StandInServer();

    bool isRunning() const { return m_port != 0; }
    int port() const { return m_port; }
    const std::string& token() const { return m_token; }
    qint64 processId() const { return m_process.processId(); }
    QString pidFile() const { return m_dir.filePath(QStringLiteral("server.pid")); }

    // Test hooks: see docs/STAND-IN.md.
    QJsonObject get(const QString& path);
    QJsonObject post(const QString& path, const QJsonObject& body);

    static QString sourceDir();
    static QString nodePath();
    static std::string makeToken(char fill = 'c');
    // A server folder for a supervisor: a copy of the server's modules (or `script` as server.mjs) beside the installed
    // packages.
    static void installInto(const QString& serverDir, const QByteArray& script = {});
    // A free loopback port, as far as anyone can tell right now.
    static int freePort();
    // One request to the test hooks of a stand-in at `port` that shares `token`.
    static QJsonObject request(
        int port, const std::string& token, const QByteArray& method, const QString& path, const QByteArray& body);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    std::string m_token;
    int m_port {0};
};

} // namespace zorvi::test
