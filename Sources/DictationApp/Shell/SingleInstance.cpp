#include "Shell/SingleInstance.h"

#include "Launch/InstanceMessage.h"
#include "Shell/InstanceHandOver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvi::app {

namespace {

constexpr auto instanceSocketName = "instance";
constexpr auto instanceLockName = "instance.lock";

// A folder that only this user can enter: made with mode 0700, and refused
// when it is a link or someone else's.
bool privateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status { };
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    return (status.st_mode & 0077) == 0 || ::chmod(native.constData(), 0700) == 0;
}

} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] { accept(); });
}

SingleInstance::~SingleInstance()
{
    m_server.close();
}

QString SingleInstance::runtimeFolder()
{
    return QString::fromStdString(InstanceHandOver::runtimeFolder());
}

QString SingleInstance::socketPath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(instanceSocketName));
}

SingleInstance::Role SingleInstance::claim(const std::vector<std::string>& arguments, int timeoutMs)
{
    // Without a folder of our own there is no safe place to meet: run alone.
    if (!privateFolder(m_folder))
        return Role::primary;
    auto lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(QString::fromLatin1(instanceLockName)));
    // Only a lock whose process is gone is stale, however old it is.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        listen();
        return Role::primary;
    }
    return handOver(arguments, timeoutMs).value_or(Role::unanswered);
}

std::optional<SingleInstance::Role> SingleInstance::handToRunning(
    const std::vector<std::string>& arguments, int timeoutMs)
{
    if (!privateFolder(m_folder))
        return std::nullopt;
    QLockFile lock(QDir(m_folder).filePath(QString::fromLatin1(instanceLockName)));
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock();
        return std::nullopt;
    }
    return handOver(arguments, timeoutMs);
}

bool SingleInstance::listen()
{
    // The lock is ours, so a socket file left here belongs to a process that is gone.
    QLocalServer::removeServer(socketPath());
    return m_server.listen(socketPath());
}

std::optional<SingleInstance::Role> SingleInstance::handOver(const std::vector<std::string>& arguments, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The running instance may still be between taking the lock and listening.
    while (!deadline.hasExpired()) {
        const auto outcome = InstanceHandOver::send(socketPath().toStdString(), arguments,
            std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)));
        if (std::holds_alternative<InstanceHandOver::Absent>(outcome)) {
            QThread::msleep(50);
            continue;
        }
        if (const auto* refusal = std::get_if<InstanceMessage::Refusal>(&outcome)) {
            m_refusal = refusal->reason;
            return Role::refused;
        }
        // From here on the instance may have the message, even when it says nothing in time.
        return std::holds_alternative<InstanceMessage::Taken>(outcome) ? Role::handedOver : Role::unanswered;
    }
    return std::nullopt;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        std::erase_if(m_peers, [](const QPointer<QLocalSocket>& peer) { return peer.isNull(); });
        while (static_cast<int>(m_peers.size()) >= maxPeers) {
            if (QLocalSocket* oldest = m_peers.front())
                oldest->abort();
            m_peers.pop_front();
        }
        m_peers.emplace_back(socket);
        auto buffer = std::make_shared<QByteArray>();
        auto refused = std::make_shared<bool>(false);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this,
            [this, socket, buffer, refused] { read(*socket, *buffer, *refused); });
    }
}

void SingleInstance::read(QLocalSocket& socket, QByteArray& buffer, bool& refused)
{
    const auto answer
        = [&socket](std::string_view line) { socket.write(line.data(), static_cast<qint64>(line.size())); };
    buffer += socket.readAll();
    const qsizetype end = buffer.indexOf('\n');
    if (refused) {
        // The rest of a refused message is read and dropped, so that its
        // sender finishes writing and reads the answer.
        buffer.clear();
        if (end >= 0)
            socket.disconnectFromServer();
        return;
    }
    if (end < 0) {
        // A sender that never ends its line is refused rather than buffered without bound.
        if (static_cast<std::size_t>(buffer.size()) > InstanceMessage::maxBytes) {
            buffer.clear();
            refused = true;
            answer(InstanceMessage::refusalAnswer(InstanceMessage::tooLong()));
        }
        return;
    }
    const auto decoded = InstanceMessage::decode(std::string_view(buffer.constData(), static_cast<std::size_t>(end)));
    buffer.clear();
    if (const auto* refusal = std::get_if<InstanceMessage::Refusal>(&decoded)) {
        answer(InstanceMessage::refusalAnswer(*refusal));
        socket.disconnectFromServer();
        return;
    }
    answer(InstanceMessage::acknowledgement);
    socket.disconnectFromServer();
    if (onArguments)
        onArguments(std::get<std::vector<std::string>>(decoded));
}

} // namespace zorvi::app
