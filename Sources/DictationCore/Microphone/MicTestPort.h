#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zorvi {

// Test capture from one input device at a time, for the level meter and the
// microphone quiz.
class MicTestPort {
public:
    using Samples = std::function<void(const std::vector<std::int16_t>&)>;

    virtual ~MicTestPort() = default;
    // Starts delivering 16 kHz mono samples from the device to `onSamples` on the
    // main thread; false when the device cannot be opened.
    virtual bool open(const std::string& deviceId, Samples onSamples) = 0;
    virtual void close() = 0;
};

} // namespace zorvi
