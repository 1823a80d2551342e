#pragma once

#include <QString>
#include <QStringList>

namespace zorvi::app {

// Starts the application again once this process has ended: a detached
// "/bin/sh" waits, polling every 0.2 s, until the process with the given id
// is gone, then starts the executable. The caller terminates right after a
// successful start; the new process then finds the single-instance lock free.
// Used for a switch of the service environment and for a restart into an update.
namespace RelaunchHelper {

// The shell script: "$0" is the executable, "$1" the process id to wait for,
// and any further arguments go to the executable.
inline constexpr const char* script = "while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; shift; exec \"$0\" \"$@\"";

// The arguments of "/bin/sh" that run the script.
QStringList shellArguments(const QString& executable, qint64 waitForPid, const QStringList& arguments = {});

// Whether the shell started; nothing is left running when it did not.
bool start(const QString& executable, qint64 waitForPid, const QStringList& arguments = {});
// The same for this process.
bool startAfterThisProcess(const QString& executable, const QStringList& arguments = {});

} // namespace RelaunchHelper

} // namespace zorvi::app
