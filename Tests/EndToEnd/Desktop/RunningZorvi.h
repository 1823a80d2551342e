#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::test {

// The real `zorvi` program as a user starts it on the private desktop, in
// the local environment with the stand-in service as its built-in server,
// seen from outside: its log, the stand-in's test hooks and its files.
class RunningZorvi {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // One dictation as the stand-in saw it, its times on the system clock.
    struct Dictation {
        std::string id;
        std::int64_t audioBytes {0};
        TimePoint startAt;
        std::optional<TimePoint> stopAt;
        std::optional<TimePoint> answeredAt;
        // "result" or "error" once answered.
        std::string answer;
    };

    // Whose start it is: a returning user's, onboarding long done, or a first run.
    enum class Start { returning, firstRun };

    // Installs the stand-in where the application looks for its built-in
    // server (once per data folder), marks the preferences for the start,
    // then starts the application.
    explicit RunningZorvi(Start start = Start::returning);
    // Ends the application by SIGTERM, as a session's end does.
    ~RunningZorvi();
    RunningZorvi(const RunningZorvi&) = delete;
    RunningZorvi& operator=(const RunningZorvi&) = delete;

    // Waits until the key tap runs and the dictation socket is ready.
    bool ready(int timeoutMs = 60000);
    // Starts the program again with these arguments, as a desktop action or a
    // second launch does: it hands them to this one and ends; true when it ended with status 0.
    // A second start under the sanitizers on a loaded machine takes seconds.
    static bool hand(const QStringList& arguments, int timeoutMs = 30000);
    // SIGTERM; true when it ended by itself with status 0. Under the
    // sanitizers the leak check at the end alone takes seconds on a loaded
    // machine.
    bool terminate(int timeoutMs = 60000);
    qint64 processId() const { return m_pid; }

    // Everything it logged so far.
    std::string output();
    bool logged(const std::string& fragment);
    // Waits until the indicator last showed neither listening nor writing: a
    // dictation's delivery, its landing check among it, is over.
    bool settled(int timeoutMs = 30000);
    // Waits until every correction window it opened after a dictation (which
    // reads the field once a second on its main thread) has ended.
    bool correctionWindowsEnded(int timeoutMs = 60000);
    // The notices it showed, by raw kind, in order; all, or from the `from`-th on.
    std::vector<std::string> notices();
    std::vector<std::string> noticesSince(std::size_t from);
    // The notices it showed from the `from`-th on and its last 30 lines of
    // log: what a dictation that went wrong did.
    std::string whatHappened(std::size_t noticesFrom);

    // The stand-in's test hooks, with the built-in server's shared token.
    QJsonObject get(const QString& path) const;
    QJsonObject post(const QString& path, const QJsonObject& body) const;
    std::vector<Dictation> dictations() const;
    // The first dictation the stand-in answered, waited for until `timeoutMs` passes.
    std::optional<Dictation> answered(int timeoutMs = 60000) const;
    // The audio the stand-in received for one dictation.
    QByteArray audio(const std::string& dictationId) const;
    // The types of the text frames the stand-in received, in order, over all connections.
    std::vector<std::string> receivedTypes() const;
    // The built-in server's process, from its PID file.
    std::optional<qint64> serverProcessId() const;

    static constexpr int builtInServerPort {4320};
    static QString supportDir();
    // The application's preferences file, and one text kept in it.
    static QString defaultsFile();
    static std::optional<std::string> preference(const std::string& key);

private:
    QByteArray request(const QByteArray& method, const QString& path, const QByteArray& body) const;
    void readOutput();

    QProcess m_process;
    QByteArray m_output;
    qint64 m_pid {0};
};

} // namespace zorvi::test
