#pragma once

#include <QString>
#include <optional>

namespace zorvi::app {

// The command-line mode "--snapshot DIR": draws every screen state to PNG files
// in DIR and ends. It runs on Qt's offscreen platform with the bundled fonts
// and no application delegate, so it needs no desktop and touches neither the
// network nor the user's data.
namespace SnapshotMode {

// Runs the mode in place of the application and gives the process status
// (the process entry enters it only when a folder follows "--snapshot"):
// 0 when every image was written; otherwise each failure is said on standard
// error and the status is 1 (2 for a missing folder argument). Call it before
// any Qt application object exists.
int run(int& argc, char** argv, const QString& folder);

} // namespace SnapshotMode

} // namespace zorvi::app
