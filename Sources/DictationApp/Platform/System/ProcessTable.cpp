/*
 * Answers questions about processes by reading /proc anew at each call and passing the text to
 * ProcFiles. A listener is found in two steps: the socket tables give the inodes listening on the
 * port, then the links in a process's fd folder are compared with them. A file or link that cannot
 * be read becomes an empty text, which ends as an empty result or no match.
 */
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
    // readlink adds no NUL and cuts a long target without saying so; a length that fills the
    // buffer may be such a cut and counts as unreadable.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The inodes of the sockets listening on `port` in the network of `proc`
// ("/proc" or "/proc/<pid>").
std::set<std::uint64_t> listeningInodes(const QString& proc, int port)
{
    std::set<std::uint64_t> inodes;
    // Both tables are needed: a server on an IPv6 socket is listed only in tcp6, even when it
    // takes IPv4 connections too.
    for (const auto* table : {"/net/tcp", "/net/tcp6"}) {
        for (const auto inode : ProcFiles::listeningInodes(readAll(proc + QLatin1String(table)), port))
            inodes.insert(inode);
    }
    return inodes;
}

bool holdsAny(const QString& processFolder, const std::set<std::uint64_t>& inodes)
{
    const QDir fds(processFolder + QStringLiteral("/fd"));
    // QDir::System keeps the links to sockets in the list, as they do not lead to ordinary files.
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const auto inode = ProcFiles::socketInode(linkTarget(fds.filePath(fd)));
        if (inode && inodes.contains(*inode))
            return true;
    }
    return false;
}

} // namespace

std::vector<int> listeners(int port)
{
    const std::set<std::uint64_t> inodes = listeningInodes(QStringLiteral("/proc"), port);
    std::vector<int> pids;
    // Without a listening socket the walk through every process is spared.
    if (inodes.empty())
        return pids;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto pid = ServerSupervisorPolicy::processId(entry.toStdString());
        if (pid && holdsAny(proc.filePath(entry), inodes))
            pids.push_back(*pid);
    }
    return pids;
}

bool listensOn(int pid, int port)
{
    const QString folder = QStringLiteral("/proc/%1").arg(pid);
    // /proc/<pid>/net shows the network namespace of that process, so its descriptors are compared
    // with its own tables, while listeners() uses the tables this process sees.
    const std::set<std::uint64_t> inodes = listeningInodes(folder, port);
    return !inodes.empty() && holdsAny(folder, inodes);
}

std::optional<Seconds> cpuTime(int pid)
{
    static const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const auto ticks = ProcFiles::cpuTicks(readAll(QStringLiteral("/proc/%1/stat").arg(pid)));
    if (!ticks || ticksPerSecond <= 0)
        return std::nullopt;
    // 250 ticks at 100 ticks per second give 2.5 seconds.
    return Seconds {static_cast<double>(*ticks) / static_cast<double>(ticksPerSecond)};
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
    // True means that the signal was sent, not that the process has ended.
    return ::kill(pid, SIGTERM) == 0;
}

} // namespace zorvi::app::ProcessTable
