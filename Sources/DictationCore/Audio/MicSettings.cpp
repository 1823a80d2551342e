/*
 * Seeds the ranking for a first launch; with no physical default device the order stays empty and
 * auto-detect decides alone.
 */
#include "Audio/MicSettings.h"

#include "Audio/MicDevice.h"

namespace zorvi {

MicSettings MicSettings::initial(const std::vector<MicDevice>& devices)
{
    MicSettings settings;
    for (const MicDevice& device : devices) {
        if (device.isSystemDefault && !device.isVirtual()) {
            settings.ranking.order.push_back(device.name);
            break;
        }
    }
    return settings;
}

} // namespace zorvi
