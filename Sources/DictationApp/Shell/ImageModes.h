#pragma once

#include "Launch/CommandLine.h"

namespace zorvi::app {

// The two command-line modes that write images and end the process: the one
// place where the snapshot renderer and the icon writer are plugged in. Each
// runs before any application object exists: the snapshot renderer makes its
// own on the offscreen platform, the icon writer needs none.
namespace ImageModes {

// The process status: 0 once every image is written.
int run(int& argc, char** argv, const CommandLine::Snapshot& snapshot);
int run(const CommandLine::MakeIcon& makeIcon);

} // namespace ImageModes

} // namespace zorvi::app
