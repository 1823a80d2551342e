/*
 * Runs a microphone test on its own capture, passing each chunk on to the caller as 16-bit
 * samples.
 */
#include "Platform/Audio/MicTestAudio.h"

#include "Platform/Audio/AudioCapture.h"

namespace zorvi::app {

MicTestAudio::MicTestAudio(std::unique_ptr<AudioCapture> capture, DeviceLookup lookup)
    : m_capture(std::move(capture))
    , m_lookup(std::move(lookup))
{ }

MicTestAudio::~MicTestAudio() = default;

bool MicTestAudio::open(const std::string& deviceId, Samples onSamples)
{
    // The flag is cleared first, so an unknown device or a failed start below leaves the test
    // closed.
    if (m_isOpen) {
        m_isOpen = false;
        m_capture->stopNow();
    }
    const std::optional<PulseDevice> device = m_lookup(deviceId);
    if (!device)
        return false;
    m_capture->setWantedDevice([device] { return device; });
    m_capture->setOnChunk([onSamples = std::move(onSamples)](const Bytes& chunk) {
        std::vector<std::int16_t> samples(chunk.size() / 2);
        // The low byte comes first: 34 12 becomes 0x1234. An odd last byte is left out by the
        // halved size.
        for (std::size_t index = 0; index < samples.size(); ++index)
            samples[index] = static_cast<std::int16_t>(chunk[2 * index] | (chunk[2 * index + 1] << 8));
        onSamples(samples);
    });
    try {
        m_capture->start();
    } catch (const std::exception&) {
        return false;
    }
    m_isOpen = true;
    return true;
}

void MicTestAudio::close()
{
    if (!m_isOpen)
        return;
    m_isOpen = false;
    // Removed before the stop, so a chunk delivered while stopping no longer reaches the caller.
    m_capture->setOnChunk(nullptr);
    m_capture->stopNow();
}

} // namespace zorvi::app
