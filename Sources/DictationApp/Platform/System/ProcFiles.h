#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi::app {

// Readers of the text that Linux's /proc files hold, for finding which
// processes listen on a port, what they run and how much they have run.
namespace ProcFiles {

// Socket inodes in state LISTEN on `port` in the text of /proc/net/tcp or /proc/net/tcp6.
std::vector<std::uint64_t> listeningInodes(std::string_view netTcp, int port);

// The inode of a file-descriptor link target "socket:[12345]"; nothing for other targets.
std::optional<std::uint64_t> socketInode(std::string_view linkTarget);

// /proc/<pid>/cmdline (arguments separated by NUL) as one line joined by spaces.
std::string commandLine(std::string_view cmdline);

// The start time (field 22, in clock ticks since boot) of the text of
// /proc/<pid>/stat; with the process id it names one process even after the
// id is used again. The command name in field 2 may hold spaces and ")".
std::optional<std::string> startTime(std::string_view stat);

// The CPU time (fields 14 and 15, user and system, in clock ticks) of the
// text of /proc/<pid>/stat.
std::optional<std::uint64_t> cpuTicks(std::string_view stat);

} // namespace ProcFiles

} // namespace zorvi::app
