/*
 * Reads the version from the bundle; the function's static is initialised once, even when several
 * threads ask first.
 */
#include "Adapters/Service/ClientVersion.h"

#include "Platform/System/BundleInfo.h"

namespace zorvi::app::ClientVersion {

std::string from(const BundleInfo& bundle)
{
    return bundle.shortVersion().value_or("dev");
}

const std::string& value()
{
    static const std::string version = from(BundleInfo::main());
    return version;
}

} // namespace zorvi::app::ClientVersion
