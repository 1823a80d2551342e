#pragma once

#include <QString>
#include <QStringList>

namespace zorvi::app::DetachedProcess {

// Starts `program` (a path, or a name looked up on PATH) with `arguments`, in
// a process group of its own (a terminal's Ctrl+C or hang-up for this process
// does not reach it) with default signal handling, and does not wait for it
// to end; false when it could not be started. A thread of its own reaps it,
// since a browser's opener may last as long as the browser.
//
// It is spawned, not forked: a fork copies this process with its many
// threads, and under load the C library's bookkeeping in such a copy was
// seen spinning before the new program ever ran, so the page never opened.
// It stays in this session: on a busy machine a program started in a new
// session was seen held for over 30 s before it ran, one in this session not.
bool start(const QString& program, const QStringList& arguments);

} // namespace zorvi::app::DetachedProcess
