#pragma once

#include "Support/Bytes.h"
#include "Support/Diagnostics.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

namespace zorvi {

// The conversions of recordings that need FFmpeg. Behind a port so that the
// application maps FFmpeg only when it first encodes or decodes (AudioModule);
// tests and tools call it directly (FFmpegM4ACodec). Any thread may call it.
class M4ACodecPort {
public:
    virtual ~M4ACodecPort() = default;

    // Writes 16 kHz mono 16-bit PCM as AAC in an M4A file, with the failures of
    // M4AFileWriter::write; `EncodeError::noCodec` when there is no codec to do it.
    virtual std::error_code writeM4A(const std::filesystem::path& file, std::span<const std::uint8_t> pcm16kMono,
        std::chrono::steady_clock::time_point deadline)
        = 0;

    // The PCM of M4A data as AACAudioDecoder::pcm16kMono gives it; nothing (and
    // a line in `log` unless the input was empty) on any failure.
    virtual std::optional<Bytes> pcm16kMono(const Bytes& m4a, const Diagnostics& log) = 0;
};

} // namespace zorvi
