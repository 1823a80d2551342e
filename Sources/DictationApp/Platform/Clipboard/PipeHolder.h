#pragma once

#include <sys/types.h>

namespace zorvi {

// Which process holds the other end of a pipe handed to us: a client that
// receives clipboard data makes the pipe and keeps its reading end until the
// data is written, so the pipe tells who asked.
namespace PipeHolder {

// A look into a process's descriptors answers yes, no, or nothing: a process
// of another user, or one the kernel keeps from being looked into (started
// from a file with capabilities, as KWin is, or one that turned dumping off),
// cannot be looked into, which tells neither way.
enum class Answer { holds, holdsNot, cannotTell };

// Whether process `pid` holds a descriptor of the pipe `fd` belongs to;
// `holdsNot` for a descriptor that is no pipe, or a process that is gone.
Answer holds(pid_t pid, int fd);
// Whether the processes of this session can be looked into at all.
bool available();

} // namespace PipeHolder

} // namespace zorvi
