#pragma once

#include <QString>
#include <optional>

namespace zorvi::app {

class BundleInfo;

// The one place that names the application's folders on disk, after the XDG
// base directories: application support in $XDG_DATA_HOME/Zorvi, logs in
// $XDG_STATE_HOME/Zorvi/Logs. Folders are created on every read when missing,
// private to the user (0700) under any umask, and the application's own are
// made private when they exist; a failure is ignored (whoever writes there
// then reports it).
namespace AppPaths {

QString supportDir();
QString logsDir();
QString tempDir();
// The AAC encoder's work folder "Zorvi-encode": in $XDG_RUNTIME_DIR, which is
// the user's own, else in the temporary folder under a name that carries the
// user id, so that no other user can hold the name first. Not created here:
// the encoder creates it private and checks its owner.
QString encodeDir();

// The script runtime of the built-in server from the bundle key
// "DictationNodePath": absent when missing, empty or still the build placeholder.
std::optional<QString> nodePath();
std::optional<QString> nodePath(const BundleInfo& bundle);

} // namespace AppPaths

} // namespace zorvi::app
