#pragma once

#include "Launch/CommandLine.h"

namespace zorvi::app {

// The two command-line modes that write images and end the process: the one
// place where the snapshot renderer and the icon writer are plugged in.
namespace ImageModes {

// The process status: 0 once the images are written.
int run(const CommandLine::Snapshot& snapshot);
int run(const CommandLine::MakeIcon& makeIcon);

} // namespace ImageModes

} // namespace zorvi::app
