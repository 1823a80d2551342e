/*
 * Reads the main bundle's short version, or gives "?" when it has none.
 */
#include "Snapshot/Samples/SampleVersion.h"

#include "Platform/System/BundleInfo.h"

namespace zorvi::app {

std::string sampleVersion()
{
    return BundleInfo::main().shortVersion().value_or("?");
}

} // namespace zorvi::app
