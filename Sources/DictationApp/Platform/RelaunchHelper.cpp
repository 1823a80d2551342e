/*
 * Launches a detached shell that waits for a process to end and then runs an executable in its
 * place.
 */
#include "Platform/RelaunchHelper.h"

#include <QCoreApplication>
#include <QProcess>

namespace zorvi::app::RelaunchHelper {

QStringList shellArguments(const QString& executable, qint64 waitForPid, const QStringList& arguments)
{
    // The words after the script become $0, $1 and so on: with pid 42 and argument -x, $1 is 42
    // until the script's shift leaves only -x in "$@".
    QStringList shell {QStringLiteral("-c"), QString::fromLatin1(script), executable, QString::number(waitForPid)};
    shell.append(arguments);
    return shell;
}

bool start(const QString& executable, qint64 waitForPid, const QStringList& arguments)
{
    // kill -0 on pid 0 addresses the shell's own process group and keeps succeeding, so the wait
    // would never end.
    if (executable.isEmpty() || waitForPid <= 0)
        return false;
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments(shellArguments(executable, waitForPid, arguments));
    // The output goes where ours goes (the session's log); input is never read.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

bool startAfterThisProcess(const QString& executable, const QStringList& arguments)
{
    return start(executable, QCoreApplication::applicationPid(), arguments);
}

} // namespace zorvi::app::RelaunchHelper
