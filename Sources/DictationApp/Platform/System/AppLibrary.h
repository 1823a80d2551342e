#pragma once

namespace zorvi::app::AppLibrary {

// The application proper is a shared library beside the `zorvi` executable,
// which links only the C and C++ runtimes: a later start hands its arguments
// to the running instance before the loader maps Qt and the rest, and loads
// the library only to run.
inline constexpr const char* fileName = "libzorvi-app.so";
// Its entry, which runs the process as `ProcessEntry::run` does.
inline constexpr const char* entryName = "zorvi_run_application";
using Entry = int (*)(int argc, char** argv);

} // namespace zorvi::app::AppLibrary
