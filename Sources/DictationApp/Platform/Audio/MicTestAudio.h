#pragma once

#include "Microphone/MicTestPort.h"
#include "Platform/Audio/PulseDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace zorvi::app {

class AudioCapture;

// The microphone test's recording: one device at a time, on a capture of its
// own beside the dictation's, as 16 kHz mono samples in 100 ms slices.
class MicTestAudio final : public MicTestPort {
public:
    // The source with a unique id, as the microphone listing knows it.
    using DeviceLookup = std::function<std::optional<PulseDevice>(const std::string&)>;

    MicTestAudio(std::unique_ptr<AudioCapture> capture, DeviceLookup lookup);
    ~MicTestAudio() override;

    // Stops a test already open at once; false when the device is unknown or does not start.
    bool open(const std::string& deviceId, Samples onSamples) override;
    // Drops anything the capture still holds.
    void close() override;
    bool isOpen() const { return m_isOpen; }

private:
    std::unique_ptr<AudioCapture> m_capture;
    DeviceLookup m_lookup;
    bool m_isOpen {false};
};

} // namespace zorvi::app
