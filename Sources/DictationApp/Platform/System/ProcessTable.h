#pragma once

#include "Support/Clock.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

// What /proc tells about other processes: who listens on a TCP port, what
// they run and where; and the signal that asks one to end. Processes of other users are invisible to us and so
// are never found.
namespace ProcessTable {

// Ids of the processes holding a listening TCP socket (IPv4 or IPv6) on `port`;
// every process's open files are read.
std::vector<int> listeners(int port);
// Whether the process holds a listening TCP socket on `port`; only its own open files are read.
bool listensOn(int pid, int port);
// The CPU time the process has used so far; nothing when it is gone or not ours.
std::optional<Seconds> cpuTime(int pid);
// The command line joined by spaces; empty when unreadable.
QString commandLine(int pid);
// The working folder; empty when unreadable.
QString workingFolder(int pid);
// This process's id.
int ownId();
// When the process started (see ProcFiles::startTime); nothing when it is gone.
std::optional<std::string> startTime(int pid);
// Asks the process to end (SIGTERM); false when it could not be signalled.
bool terminate(int pid);

} // namespace ProcessTable

} // namespace zorvi::app
