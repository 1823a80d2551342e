#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

// Keeps one running application per user session. The first start holds a
// lock file and listens on a local socket in the user's runtime folder; a
// later start hands its arguments (a `zorvi:` address, a desktop action, or
// nothing for "show the window") to it over that socket and ends. A lock left
// by a process that no longer runs is taken over. Main thread only.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    enum class Role {
        // This process is the running application.
        primary,
        // The arguments went to the running application: this process is done.
        handedOver,
        // Another process holds the lock but took nothing.
        unanswered,
        // The running application refused the arguments: `refusal()` says why.
        refused,
    };

    // Peers held at once: a later start needs one, a burst of them a few.
    // Beyond it the oldest goes, so that a start that speaks still gets in.
    // That bound, not a time, ends a peer that stays silent: a start kept
    // off the processor between its connect and its message is still heard.
    static constexpr int maxPeers {8};

    // `folder` is made private to the user when it is missing.
    explicit SingleInstance(QString folder = runtimeFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/zorvi; without that variable, a folder of the user's
    // own in the temporary folder.
    static QString runtimeFolder();

    Role claim(const std::vector<std::string>& arguments, int timeoutMs = 5000);
    // Hands the arguments to the running application without ever becoming
    // it: nothing when none runs or none was reached (nothing was sent);
    // `unanswered` when they were sent but not acknowledged in time, which a
    // busy instance may still act on, so they must not be sent again.
    std::optional<Role> handToRunning(const std::vector<std::string>& arguments, int timeoutMs = 5000);
    // Why the running application refused the arguments, after `refused`.
    const std::string& refusal() const { return m_refusal; }

    // The arguments of each later start, on the main thread.
    std::function<void(const std::vector<std::string>&)> onArguments;

    QString socketPath() const;

private:
    bool listen();
    // Nothing when no instance could be reached in time.
    std::optional<Role> handOver(const std::vector<std::string>& arguments, int timeoutMs);
    void accept();
    void read(QLocalSocket& socket, QByteArray& buffer, bool& refused);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    std::string m_refusal;
    // The connected peers, oldest first.
    std::deque<QPointer<QLocalSocket>> m_peers;
};

} // namespace zorvi::app
