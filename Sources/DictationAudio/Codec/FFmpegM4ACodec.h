#pragma once

#include "M4ACodecPort.h"

namespace zorvi {

// The codec over FFmpeg in this process: M4AFileWriter and AACAudioDecoder.
// The audio module wraps it; tests and benchmarks use it directly.
class FFmpegM4ACodec final : public M4ACodecPort {
public:
    std::error_code writeM4A(const std::filesystem::path& file, std::span<const std::uint8_t> pcm16kMono,
        std::chrono::steady_clock::time_point deadline) override;
    std::optional<Bytes> pcm16kMono(const Bytes& m4a, const Diagnostics& log) override;
};

} // namespace zorvi
