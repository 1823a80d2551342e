#pragma once

#include <QString>
#include <QStringList>

namespace zorvi::app::DetachedProcess {

// Starts `program` (a path, or a name looked up on PATH) with `arguments`, in
// a session of its own with default signal handling, and does not wait for
// it to end; false when it could not be started. A thread of its own reaps
// it, since a browser's opener may last as long as the browser.
//
// It is spawned, not forked: a fork copies this process with its many
// threads, and under load the C library's bookkeeping in such a copy was
// seen spinning before the new program ever ran, so the page never opened.
bool start(const QString& program, const QStringList& arguments);

} // namespace zorvi::app::DetachedProcess
