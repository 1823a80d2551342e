#pragma once

#include <string>

namespace zorvi::app {

// The version the snapshots show wherever the application names its own:
// this build's, as the running application reads it.
std::string sampleVersion();

} // namespace zorvi::app
