/*
 * Starts a program with posix_spawn under a clean signal state and in its own process group, then
 * leaves a detached thread to collect its exit status.
 */
#include "Platform/System/DetachedProcess.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace zorvi::app::DetachedProcess {

bool start(const QString& program, const QStringList& arguments)
{
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    // `argv` points into these byte arrays, so they must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<QByteArray> encoded {QFile::encodeName(path)};
    for (const QString& argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& each : encoded)
        argv.push_back(each.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    sigset_t none;
    sigemptyset(&none);
    // What this process ignores stays ignored in a program it starts.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Group 0 means a new group numbered after the child's own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    // The values set above take effect only through their flags here; a new attribute needs its
    // flag too.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv.front(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0)
        return false;
    std::thread([pid] {
        // Without this wait the ended child would remain a zombie; a signal may interrupt it,
        // hence the retry.
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
    }).detach();
    return true;
}

} // namespace zorvi::app::DetachedProcess
