#pragma once

#include <string>

namespace zorvi::app {

class BundleInfo;

// The version every request to the service carries in "X-Zorvi-Version".
namespace ClientVersion {

// The bundle's short version string, or "dev" when it has none.
std::string from(const BundleInfo& bundle);
// This process's value, computed once on first use.
const std::string& value();

} // namespace ClientVersion

} // namespace zorvi::app
