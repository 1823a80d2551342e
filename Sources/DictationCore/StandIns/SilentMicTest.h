#pragma once

#include "Microphone/MicTestPort.h"

namespace zorvi {

// Whether a SilentMicTest lets itself be opened.
enum class MicTestOpening { opens, refuses };

// Test capture that records nothing: placeholders use one that refuses, and
// the snapshot renderer feeds prepared samples through one that opens.
class SilentMicTest final : public MicTestPort {
public:
    static constexpr std::size_t sliceSamples {1600};

    explicit SilentMicTest(MicTestOpening opening)
        : m_opening(opening)
    { }

    // The device is ignored.
    bool open(const std::string& deviceId, Samples onSamples) override;
    void close() override { m_sink = nullptr; }

    // Hands the samples to the open receiver in slices of 1600 (100 ms), the last one
    // shorter, stopping as soon as the receiver is closed.
    void feed(const std::vector<std::int16_t>& samples);
    bool isOpen() const { return static_cast<bool>(m_sink); }

private:
    MicTestOpening m_opening;
    Samples m_sink {};
};

} // namespace zorvi
