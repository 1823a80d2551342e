/*
 * Simulates output devices in a list, each with a mute switch, a volume and flags for being
 * plugged in and for failing writes. Silencing reports the outputs it managed to change, while
 * restoring reports those still owed, so a caller can pass the owed ones in again later.
 */
#include "Twins/InMemoryAudioOutput.h"

#include <stdexcept>

namespace zorvi {

std::vector<CurrentOutput> InMemoryAudioOutput::currentOutputs()
{
    std::vector<CurrentOutput> outputs;
    for (const Device& device : m_devices) {
        if (!device.present)
            continue;
        // With a settable switch the mute flag alone decides, so volume 0 still counts as audible;
        // other devices are judged by volume.
        const bool silent = device.muteSwitch == MuteSwitch::settable ? device.muted : device.volume <= silentVolume;
        outputs.push_back(CurrentOutput {
            device.id, silent ? OutputLevel::muted() : OutputLevel::audible(device.muteSwitch, device.volume)});
    }
    return outputs;
}

std::vector<SilencedOutput> InMemoryAudioOutput::silence(const std::vector<SilencedOutput>& outputs)
{
    std::vector<SilencedOutput> done;
    for (const SilencedOutput& output : outputs) {
        Device* device = find(output.id);
        if (!device || device->writesFail)
            continue;
        if (output.previousVolume)
            device->volume = 0;
        else
            device->muted = true;
        done.push_back(output);
    }
    return done;
}

std::vector<SilencedOutput> InMemoryAudioOutput::restore(const std::vector<SilencedOutput>& outputs)
{
    ++m_restoreCalls;
    std::vector<SilencedOutput> owed;
    for (const SilencedOutput& output : outputs) {
        Device* device = find(output.id);
        if (!device) {
            owed.push_back(output);
            continue;
        }
        // An output that is already audible is left alone and not owed, even if its writes fail.
        // With a previous volume of 0.6 and a current one of 0.3, the 0.3 stays.
        const bool needsWrite = output.previousVolume ? device->volume <= silentVolume : device->muted;
        if (!needsWrite)
            continue;
        if (device->writesFail) {
            owed.push_back(output);
            continue;
        }
        if (output.previousVolume)
            device->volume = *output.previousVolume;
        else
            device->muted = false;
    }
    return owed;
}

InMemoryAudioOutput::Device& InMemoryAudioOutput::device(const std::string& id)
{
    // Unplugged devices are found here too, unlike in find(), so they can be plugged back in.
    for (Device& device : m_devices) {
        if (device.id == id)
            return device;
    }
    throw std::out_of_range("no output device " + id);
}

InMemoryAudioOutput::Device* InMemoryAudioOutput::find(const std::string& id)
{
    for (Device& device : m_devices) {
        if (device.id == id && device.present)
            return &device;
    }
    return nullptr;
}

} // namespace zorvi
