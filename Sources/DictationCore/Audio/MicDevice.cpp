/*
 * Treats a device as virtual on either the system's flag or its name, and marks built-in devices
 * unusable while the lid is closed.
 */
#include "Audio/MicDevice.h"

#include "Audio/MicRanking.h"

namespace zorvi {

bool MicDevice::isVirtual() const
{
    return osVirtual || MicRanking::isVirtual(name);
}

std::vector<MicDevice> MicDevice::applyingLid(bool lidClosed, std::vector<MicDevice> devices)
{
    if (!lidClosed)
        return devices;
    for (MicDevice& device : devices) {
        if (device.isBuiltIn)
            device.unusable = MicUnusable::lidClosed;
    }
    return devices;
}

} // namespace zorvi
