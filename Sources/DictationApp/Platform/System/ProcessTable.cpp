#include "Platform/System/ProcessTable.h"

#include "Platform/System/ProcFiles.h"
#include "QtSupport/QtBytes.h"
#include "Service/ServerSupervisorPolicy.h"

#include <QDir>
#include <QFile>
#include <array>
#include <csignal>
#include <set>
#include <unistd.h>

namespace zorvi::app::ProcessTable {

namespace {

std::string readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(textOf(bytes));
}

// The link's own text; Qt would resolve "socket:[N]" against the link's folder.
std::string linkTarget(const QString& path)
{
    std::array<char, 4096> buffer {};
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace

std::vector<int> listeners(int port)
{
    std::set<std::uint64_t> inodes;
    for (const auto* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        for (const auto inode : ProcFiles::listeningInodes(readAll(QString::fromLatin1(table)), port))
            inodes.insert(inode);
    }
    std::vector<int> pids;
    if (inodes.empty())
        return pids;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto pid = ServerSupervisorPolicy::processId(entry.toStdString());
        if (!pid)
            continue;
        const QDir fds(proc.filePath(entry + QStringLiteral("/fd")));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            const auto inode = ProcFiles::socketInode(linkTarget(fds.filePath(fd)));
            if (inode && inodes.contains(*inode)) {
                pids.push_back(*pid);
                break;
            }
        }
    }
    return pids;
}

QString commandLine(int pid)
{
    return QString::fromStdString(ProcFiles::commandLine(readAll(QStringLiteral("/proc/%1/cmdline").arg(pid))));
}

QString workingFolder(int pid)
{
    return QFile::decodeName(QByteArray::fromStdString(linkTarget(QStringLiteral("/proc/%1/cwd").arg(pid))));
}

int ownId()
{
    return static_cast<int>(::getpid());
}

std::optional<std::string> startTime(int pid)
{
    return ProcFiles::startTime(readAll(QStringLiteral("/proc/%1/stat").arg(pid)));
}

bool terminate(int pid)
{
    return ::kill(pid, SIGTERM) == 0;
}

} // namespace zorvi::app::ProcessTable
