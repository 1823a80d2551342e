#include "Platform/Audio/MicrophonePicker.h"

#include "Platform/Audio/PulseConnection.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zorvi::app {

MicrophonePicker::MicrophonePicker(std::shared_ptr<PulseConnection> connection, std::filesystem::path lids)
    : m_connection(std::move(connection))
    , m_lids(std::move(lids))
{
    // Before any listing and before any observer of the delegate's, so that no
    // change goes unheard and an observer asking at once gets a fresh listing.
    // The listener outlives a picker that goes before the connection: it holds only the flag.
    m_connection->listen([changed = m_sourcesChanged](PulseFacility facility, PulseChange change, std::uint32_t) {
        if ((facility == PulseFacility::source && change != PulseChange::changed) || facility == PulseFacility::server)
            *changed = true;
    });
}

const MicrophonePicker::Listing& MicrophonePicker::listing()
{
    // An empty listing may be a server not reached yet: it is asked again each time.
    if (!*m_sourcesChanged && !m_listing.sources.empty())
        return m_listing;
    *m_sourcesChanged = false;
    ++m_microphoneQuestions;
    m_listing.defaultSource = m_connection->defaultSourceName();
    m_listing.sources = m_connection->sources();
    return m_listing;
}

MicDevice MicrophonePicker::deviceOf(const PulseDevice& source, const std::string& defaultSource)
{
    MicDevice device;
    device.id = source.name;
    device.name = source.description.empty() ? source.name : source.description;
    // Laptop microphones sit on the PCI bus or a SoC's platform bus, or say so in their form factor.
    device.isBuiltIn = source.formFactor == "internal" || source.bus == "pci" || source.bus == "platform";
    device.isSystemDefault = !defaultSource.empty() && source.name == defaultSource;
    device.osVirtual = source.isMonitor || source.deviceClass != "sound";
    return device;
}

bool MicrophonePicker::hasMicrophone()
{
    // Asked every few seconds while the application rests.
    return hasMicrophone(listing().sources);
}

bool MicrophonePicker::serverReachable()
{
    return m_connection->ready();
}

bool MicrophonePicker::hasMicrophone(const std::vector<PulseDevice>& sources)
{
    return std::any_of(sources.begin(), sources.end(), [](const PulseDevice& source) { return !source.isMonitor; });
}

std::vector<MicDevice> MicrophonePicker::devices()
{
    const Listing& listed = listing();
    std::vector<MicDevice> devices;
    for (const PulseDevice& source : listed.sources) {
        // A monitor is what an output plays ("Monitor of Null Output"): never a microphone.
        if (!source.name.empty() && !source.isMonitor)
            devices.push_back(deviceOf(source, listed.defaultSource));
    }
    return MicDevice::applyingLid(lidClosed(), std::move(devices));
}

std::optional<PulseDevice> MicrophonePicker::source(const std::string& uid)
{
    for (const PulseDevice& source : listing().sources) {
        if (source.name == uid && !source.isMonitor)
            return source;
    }
    return std::nullopt;
}

void MicrophonePicker::observeDevices(std::function<void()> changed)
{
    m_connection->listen([changed = std::move(changed)](PulseFacility facility, PulseChange change, std::uint32_t) {
        if ((facility == PulseFacility::source && change != PulseChange::changed) || facility == PulseFacility::server)
            changed();
    });
}

bool MicrophonePicker::lidClosed(const std::filesystem::path& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end;
         entries.increment(error)) {
        std::ifstream file(entries->path() / "state");
        std::ostringstream text;
        text << file.rdbuf();
        if (text.str().find("closed") != std::string::npos)
            return true;
    }
    return false;
}

} // namespace zorvi::app
