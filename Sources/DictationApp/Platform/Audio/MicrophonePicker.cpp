#include "Platform/Audio/MicrophonePicker.h"

#include "Platform/Audio/PulseConnection.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zorvi::app {

MicrophonePicker::MicrophonePicker(std::shared_ptr<PulseConnection> connection, std::filesystem::path lids)
    : m_connection(std::move(connection))
    , m_lids(std::move(lids))
{ }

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
    // Asked every few seconds while the application rests: only a change can
    // turn a "yes" into a "no". A "no" is asked again each time.
    if (m_hadMicrophone && !*m_sourcesChanged)
        return true;
    if (!m_listening) {
        // Before the first question, so that no change goes unheard. The
        // listener outlives a picker that goes before the connection: it holds only the flag.
        m_listening = true;
        m_connection->listen([changed = m_sourcesChanged](PulseFacility facility, PulseChange change, std::uint32_t) {
            if ((facility == PulseFacility::source && change != PulseChange::changed)
                || facility == PulseFacility::server)
                *changed = true;
        });
    }
    *m_sourcesChanged = false;
    ++m_microphoneQuestions;
    m_hadMicrophone = hasMicrophone(m_connection->sources());
    return m_hadMicrophone;
}

bool MicrophonePicker::hasMicrophone(const std::vector<PulseDevice>& sources)
{
    return std::any_of(sources.begin(), sources.end(), [](const PulseDevice& source) { return !source.isMonitor; });
}

std::vector<MicDevice> MicrophonePicker::devices()
{
    const std::string defaultSource = m_connection->defaultSourceName();
    std::vector<MicDevice> devices;
    for (const PulseDevice& source : m_connection->sources()) {
        if (!source.name.empty())
            devices.push_back(deviceOf(source, defaultSource));
    }
    return MicDevice::applyingLid(lidClosed(), std::move(devices));
}

std::optional<std::uint32_t> MicrophonePicker::deviceID(const std::string& uid)
{
    for (const PulseDevice& source : m_connection->sources()) {
        if (source.name == uid)
            return source.index;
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
