#include "Shell/Relauncher.h"

#include "Platform/System/DetachedProcess.h"
#include "Platform/System/ProcessTable.h"

#include <QCoreApplication>
#include <QStringList>

namespace zorvi::app::Relauncher {

QString script()
{
    // Fields after the command name's last ")": state is the first, the
    // start time the twentieth. A zombie has ended; another start time means
    // the id now names another process.
    return QStringLiteral("set -f; pid=$1; started=$2; "
                          "while stat=$(cat \"/proc/$pid/stat\" 2>/dev/null); do "
                          "set -- ${stat##*\") \"}; "
                          "[ \"$1\" = Z ] && break; "
                          "shift 19; "
                          "[ -z \"$started\" ] || [ \"$1\" = \"$started\" ] || break; "
                          "sleep 0.2; "
                          "done; "
                          "exec \"$0\"");
}

bool relaunch(const QString& executable, qint64 pid, const QString& startTime)
{
    return DetachedProcess::start(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script(), executable, QString::number(pid), startTime});
}

bool relaunchAfterThisProcess(const QString& executable)
{
    const int pid = ProcessTable::ownId();
    const auto started = ProcessTable::startTime(pid);
    return relaunch(executable, pid, started ? QString::fromStdString(*started) : QString());
}

bool relaunchThisProcess()
{
    return relaunchAfterThisProcess(QCoreApplication::applicationFilePath());
}

} // namespace zorvi::app::Relauncher
