#pragma once

#include <QString>

class QTextStream;

namespace zorvi::app {

// The "--make-icon FOLDER" mode: writes the application's icon set into the
// folder and ends. It needs no display and no application object.
namespace MakeIcon {

// Writes the set, says on `out` how many files went where, and names each
// failure on `err`. Returns 0 when every file was written, 1 when any was not,
// and 2 when no folder was given.
int run(const QString& folder, QTextStream& out, QTextStream& err);
// The same on the process's standard output and standard error.
int run(const QString& folder);

} // namespace MakeIcon

} // namespace zorvi::app
