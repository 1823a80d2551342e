#pragma once

#include <QString>
#include <QtGlobal>

namespace zorvi::app {

// Starts this program (or its update) again once this process has ended: a detached
// "/bin/sh" polls every 0.2 s until the process with our id and our start
// time is gone (ended, reaped or a zombie, or its id taken by another
// process), then runs the executable. The caller quits after a successful
// start; the new process then finds the single-instance lock free.
namespace Relauncher {

// The shell script: "$0" is the executable, "$1" the process id to wait
// for, "$2" that process's start time (empty: the id alone is checked).
QString script();

// Starts the waiting shell for any process; false when the shell could not start.
bool relaunch(const QString& executable, qint64 pid, const QString& startTime);

// The given executable (this program's, or an update's), after this process.
bool relaunchAfterThisProcess(const QString& executable);
// The executable of this process, after this process.
bool relaunchThisProcess();

} // namespace Relauncher

} // namespace zorvi::app
