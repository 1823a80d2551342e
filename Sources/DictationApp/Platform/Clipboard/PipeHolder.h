#pragma once

#include <sys/types.h>

namespace zorvi {

// Which process holds the other end of a pipe handed to us: a client that
// receives clipboard data makes the pipe and keeps its reading end until the
// data is written, so the pipe tells who asked.
namespace PipeHolder {

// Whether process `pid` holds a descriptor of the pipe `fd` belongs to; false
// for a descriptor that is no pipe, or a process we may not look into.
bool holds(pid_t pid, int fd);
// Whether the processes of this session can be looked into at all.
bool available();

} // namespace PipeHolder

} // namespace zorvi
