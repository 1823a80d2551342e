/*
 * Builds what a microphone picker shows from the device list and the saved settings. Devices are
 * first reduced to one per name, because settings know them only by name, then split into virtual
 * and physical, and the physical ones are sorted by rank. The device in use comes from the same
 * pick that ranking applies, run on the reduced list.
 */
#include "Audio/MicPickerOptions.h"

#include "Audio/MicSettings.h"

#include <algorithm>
#include <set>

namespace zorvi {

MicPickerOptions MicPickerOptions::make(const std::vector<MicDevice>& devices, const MicSettings& settings)
{
    std::vector<MicDevice> unique;
    std::set<std::string> seen;
    for (const MicDevice& device : devices) {
        if (seen.insert(device.name).second)
            unique.push_back(device);
    }
    const std::vector<std::string>& order = settings.ranking.order;
    // An unranked name gets the order's length, so it sorts after all ranked ones, and the stable
    // sort keeps such ties in list order.
    const auto rank
        = [&](const MicDevice& device) { return std::find(order.begin(), order.end(), device.name) - order.begin(); };
    const auto row = [&](const MicDevice& device) {
        return MicPickerRow {device.name, device.unusable, settings.chosenName == device.name};
    };

    std::vector<MicDevice> physical;
    MicPickerOptions options;
    for (const MicDevice& device : unique) {
        if (device.isVirtual())
            options.other.push_back(row(device));
        else
            physical.push_back(device);
    }
    std::stable_sort(
        physical.begin(), physical.end(), [&](const MicDevice& a, const MicDevice& b) { return rank(a) < rank(b); });
    std::transform(physical.begin(), physical.end(), std::back_inserter(options.physical), row);

    if (const auto picked = settings.ranking.pick(unique, settings.chosenName))
        options.inUse = picked->name;
    options.autoDetectSelected = settings.autoDetect();
    return options;
}

} // namespace zorvi
