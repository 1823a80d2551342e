/*
 * Compares two device lists by name alone and reports each name that vanished or appeared, so a
 * device that merely changed its identifier causes no event.
 */
#include "Microphone/MicEvent.h"

#include "Audio/MicDevice.h"

#include <set>

namespace zorvi {

namespace {

std::set<std::string> namesOf(const std::vector<MicDevice>& devices)
{
    std::set<std::string> names;
    for (const MicDevice& device : devices)
        names.insert(device.name);
    return names;
}

} // namespace

std::vector<MicEvent> MicEvent::diff(const std::vector<MicDevice>& old, const std::vector<MicDevice>& now)
{
    const std::set<std::string> oldNames = namesOf(old);
    const std::set<std::string> newNames = namesOf(now);
    std::set<std::string> reported;
    std::vector<MicEvent> events;
    for (const MicDevice& device : old) {
        // When two devices are both called "USB", losing one reports nothing, and losing both
        // reports a single disconnection.
        if (!newNames.contains(device.name) && reported.insert(device.name).second)
            events.push_back({Kind::disconnected, device.name});
    }
    for (const MicDevice& device : now) {
        if (!oldNames.contains(device.name) && reported.insert(device.name).second)
            events.push_back({Kind::connected, device.name});
    }
    return events;
}

} // namespace zorvi
